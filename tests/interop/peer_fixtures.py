"""Drawings the import must read as other readers do, written by the peer:
python3 peer_fixtures.py KIND OUT.dxf [OUT.txt]
  ellipses  ratios 1.0095 and 3.5 (which the peer will not write, so its 0.5 is
            edited in the text); OUT.txt gets, per ellipse, the peer's points
            at its start, end and 16 parameters between, as "x y" pairs
  binary    a few entities as binary DXF; OUT.txt gets the same as ASCII DXF
  kinds     POINT, 3DFACE (flat and edge-on) and an arrayed insert with an
            attribute
  limits    entities far outside the header's default limits"""
import math
import sys

import ezdxf

ELLIPSES = [
    # centre, major axis, ratio, start, end parameters
    ((5, 5), (3, 4), 1.0095, 0.0, math.tau),
    ((-20, 10), (10, 0), 3.5, 0.3, 2.0),
    ((40, -5), (-2, 6), 3.5, 5.5, 1.0),
]


def ellipses(dxf_path, samples_path):
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    lines = []
    for centre, major, ratio, start, end in ELLIPSES:
        e = msp.add_ellipse(centre, major_axis=major, ratio=0.5, start_param=start,
                            end_param=end)
        e.dxf.unprotected_set("ratio", ratio)
        span = (end - start) % math.tau or math.tau
        params = [start, end] + [start + span * k / 17 for k in range(1, 17)]
        lines.append(" ".join(f"{p.x!r} {p.y!r}" for p in e.vertices(params)))
        e.dxf.unprotected_set("ratio", 0.5)
    doc.saveas(dxf_path)
    # The ratios as the files that carry them: each ellipse's 40 in turn.
    text = open(dxf_path).read().split("\n")
    ratios = iter(r for _, _, r, _, _ in ELLIPSES)
    in_ellipse = False
    for i in range(0, len(text) - 1, 2):
        code, value = text[i].strip(), text[i + 1]
        if code == "0":
            in_ellipse = value.strip() == "ELLIPSE"
        elif in_ellipse and code == "40":
            text[i + 1] = repr(next(ratios))
    open(dxf_path, "w").write("\n".join(text))
    with open(samples_path, "w") as out:
        out.write("\n".join(lines) + "\n")


def binary(dxf_path, ascii_path, version):
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    doc.layers.add("Walls", color=1)
    msp.add_line((0, 0), (100, 50), dxfattribs={"layer": "Walls"})
    msp.add_circle((50, 25), 10, dxfattribs={"color": 3})
    msp.add_arc((20, 20), 5, 30, 240)
    msp.add_text("Caf\u00e9 \u0416", dxfattribs={"height": 2.5, "insert": (10, 60)})
    if version != "R12":
        msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0), (10, 10)], format="xyseb")
    block = doc.blocks.new("B")
    block.add_line((0, 0), (1, 1))
    msp.add_blockref("B", (30, 30), dxfattribs={"rotation": 45})
    doc.saveas(dxf_path, fmt="bin")
    doc.saveas(ascii_path)


def kinds(dxf_path):
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_point((3, 4))
    msp.add_3dface([(0, 0, 0), (10, 0, 5), (10, 8, 5), (0, 8, 0)])
    msp.add_3dface([(0, 0, 0), (0, 0, 5), (0, 5, 5), (0, 5, 0)])  # seen edge-on
    block = doc.blocks.new("CELL")
    block.add_line((0, 0), (1, 0))
    block.add_attdef("TAG", (0, 1), dxfattribs={"height": 0.5})
    ref = msp.add_blockref("CELL", (100, 100))
    ref.add_attrib("TAG", "Seat", (100, 101), dxfattribs={"height": 0.5})
    ref.grid(size=(2, 3), spacing=(10, 20))  # two rows of three
    msp.add_attdef("LOOSE", (0, 0))
    doc.saveas(dxf_path)


def limits(dxf_path):
    doc = ezdxf.new("R2018")
    doc.header["$LIMMIN"] = (0, 0)
    doc.header["$LIMMAX"] = (420, 297)
    msp = doc.modelspace()
    msp.add_line((1000, 2000), (4321, 2600))
    msp.add_circle((4000, 2500), 200)
    doc.saveas(dxf_path)


def main():
    kind, out = sys.argv[1], sys.argv[2]
    if kind == "ellipses":
        ellipses(out, sys.argv[3])
    elif kind in ("binary", "binary-r12"):
        binary(out, sys.argv[3], "R12" if kind == "binary-r12" else "R2018")
    elif kind == "kinds":
        kinds(out)
    elif kind == "limits":
        limits(out)
    else:
        sys.exit("unknown kind " + kind)


main()
