"""Drawings the import must read as other readers do, written by the peer:
python3 peer_fixtures.py KIND OUT.dxf [OUT.txt]
  ellipses  ratios 1.0095 and 3.5 (which the peer will not write, so its 0.5 is
            edited in the text); OUT.txt gets, per ellipse, the peer's points
            at its start, end and 16 parameters between, as "x y" pairs
  binary    a few entities as binary DXF; OUT.txt gets the same as ASCII DXF
  kinds     POINT, 3DFACE (flat and edge-on) and an arrayed insert with an
            attribute
  limits    entities far outside the header's default limits
  hatches   solid, pattern and gradient hatches with islands, arc, elliptic arc
            and spline edges; OUT.txt gets, per hatch, its kind, the area its
            paths enclose by the even-odd rule as the peer flattens them, and
            for a pattern its first family's angle (degrees) and spacing"""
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


def hatches(dxf_path, expected_path):
    from ezdxf import path as paths

    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    lines = []

    def square(x, y, size):
        return [(x, y), (x + size, y), (x + size, y + size), (x, y + size)]

    def record(hatch, kind, family=None):
        # The first path is the outer one, the others islands inside it.
        areas = []
        for p in paths.from_hatch(hatch):
            pts = list(p.flattening(0.0005))
            twice = sum(a.x * b.y - b.x * a.y for a, b in zip(pts, pts[1:] + pts[:1]))
            areas.append(abs(twice) / 2)
        area = areas[0] - sum(areas[1:])
        line = f"{kind} {area!r}"
        if family:
            angle, (ox, oy) = family
            d = (math.cos(math.radians(angle)), math.sin(math.radians(angle)))
            line += f" {angle!r} {abs(d[0] * oy - d[1] * ox)!r}"
        lines.append(line)

    # A square with a round island: a polyline path and an edge path of one arc.
    h = msp.add_hatch(color=1)
    h.paths.add_polyline_path(square(0, 0, 100), is_closed=True, flags=1)
    h.paths.add_edge_path(flags=16).add_arc((50, 50), 30, 0, 360)
    record(h, "solid")
    # A pattern over a square with a slot of lines and arcs as its island.
    family = (45, (-2.2450640303, 2.2450640303))
    h = msp.add_hatch(color=5)
    h.set_pattern_fill("OURS", definition=[[45, (0, 0), family[1], []]])
    h.paths.add_polyline_path(square(200, 0, 100), is_closed=True, flags=1)
    slot = h.paths.add_edge_path(flags=16)
    slot.add_line((230, 40), (270, 40))
    slot.add_arc((270, 50), 10, -90, 90)
    slot.add_line((270, 60), (230, 60))
    slot.add_arc((230, 50), 10, 90, 270)
    record(h, "pattern", family)
    # A dashed pattern over a half disc whose arc runs clockwise (below the
    # line: the peer's angles of a clockwise arc run counter-clockwise).
    dashed = (0, (0.5, 4))
    h = msp.add_hatch()
    h.set_pattern_fill("DASHES", definition=[[0, (0, 0), dashed[1], [3, -1]]])
    half = h.paths.add_edge_path(flags=1)
    half.add_line((500, 200), (400, 200))
    half.add_arc((450, 200), 50, 180, 0, ccw=False)
    record(h, "pattern", dashed)
    # An elliptic arc edge and a polyline path with bulges, solid.
    h = msp.add_hatch()
    h.paths.add_edge_path(flags=1).add_ellipse((700, 50), (40, 0), 0.5, 0, 360)
    h.paths.add_polyline_path([(690, 45, 1), (710, 45, 1)], is_closed=True, flags=16)
    record(h, "solid")
    # A spline edge closed by a line.
    h = msp.add_hatch()
    arch = h.paths.add_edge_path(flags=1)
    arch.add_spline(control_points=[(800, 0), (820, 60), (880, 60), (900, 0)],
                    knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
    arch.add_line((900, 0), (800, 0))
    record(h, "solid")
    # A gradient: a solid fill of its first colour.
    h = msp.add_hatch()
    h.set_gradient((255, 0, 0), (0, 0, 255))
    h.paths.add_polyline_path(square(1000, 0, 50), is_closed=True, flags=1)
    record(h, "gradient")
    doc.saveas(dxf_path)
    with open(expected_path, "w") as out:
        out.write("\n".join(lines) + "\n")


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
    elif kind == "hatches":
        hatches(out, sys.argv[3])
    else:
        sys.exit("unknown kind " + kind)


main()
