"""Writes a drawing with every kind the import maps, and some it leaves out,
in the DXF version given: python3 peer_dxf.py R2000 OUT.dxf"""
import sys

import ezdxf


def main():
    version, path = sys.argv[1], sys.argv[2]
    doc = ezdxf.new(version, setup=True)
    doc.layers.add("Walls", color=1, linetype="DASHED")
    doc.layers.add("Hidden", color=3).off()
    frozen = doc.layers.add("Frozen", color=4)
    frozen.freeze()
    frozen.lock()
    modern = version != "R12"

    inner = doc.blocks.new("INNER")
    inner.add_line((0, 0), (1, 0))
    outer = doc.blocks.new("OUTER")
    outer.add_blockref("INNER", (2, 0))
    outer.add_circle((0, 0), 0.5)
    tagged = doc.blocks.new("TAGGED")
    tagged.add_line((0, 0), (1, 1))
    tagged.add_attdef("TAG", (0, 1), dxfattribs={"height": 0.5})

    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Walls"})
    msp.add_circle((5, 5), 2, dxfattribs={"color": 5})
    msp.add_arc((20, 0), 3, 0, 90)
    # Seen from above, a plane whose normal points down mirrors x.
    msp.add_arc((10, 0), 5, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})
    poly = msp.add_polyline2d([(0, 20), (10, 20), (10, 30)], dxfattribs={"layer": "Hidden"})
    poly.close(True)
    msp.add_solid([(0, 40), (4, 40), (0, 44), (4, 44)])
    msp.add_trace([(10, 40), (14, 40), (10, 44), (14, 44)])
    msp.add_text("Left", dxfattribs={"height": 2.5, "insert": (0, 50)})
    centred = msp.add_text("Centred", dxfattribs={"height": 2.5})
    centred.set_placement((50, 50), align=ezdxf.enums.TextEntityAlignment.MIDDLE_CENTER)
    msp.add_blockref("OUTER", (30, 30), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 30})
    msp.add_blockref("INNER", (60, 0), dxfattribs={"column_count": 3, "row_count": 2,
                                                   "column_spacing": 2, "row_spacing": 3})
    ref = msp.add_blockref("TAGGED", (70, 70))
    ref.add_attrib("TAG", "Value", (70, 71), dxfattribs={"height": 0.5})
    dim = msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(10, 0))
    dim.render()
    msp.add_point((1, 1))
    msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0)])
    if modern:
        msp.add_lwpolyline([(0, 60, 0.5, 1.0, 0.0), (10, 60, 1.0, 1.0, 1.0), (20, 60, 0, 0, 0)],
                           format="xyseb")
        msp.add_ellipse((80, 0), major_axis=(4, 0), ratio=0.5)
        msp.add_ellipse((90, 0), major_axis=(0, 4), ratio=0.5, start_param=0, end_param=3.14159)
        msp.add_open_spline([(0, 80), (10, 90), (20, 80), (30, 90)], degree=3)
        msp.add_mtext("One\\PTwo\\PThree", dxfattribs={"insert": (0, 100), "char_height": 2})
        line = msp.add_line((0, 110), (10, 110))
        line.rgb = (250, 5, 5)
        hatch = msp.add_hatch(color=2)
        hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)], is_closed=True)
        doc.layouts.get("Layout1").add_line((0, 0), (1, 1))
    doc.saveas(path)


main()
