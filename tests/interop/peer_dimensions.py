"""DIMENSION entities without their blocks, as the peer writes them before it
renders them: python3 peer_dimensions.py OUT.dxf

One of each kind the import builds (linear, aligned, radius, diameter, angular
by two lines and by three points), a linear one with a typed text at a place of
its own, and an ordinate one, which it does not build. The header's dimension
variables are round numbers, so the geometry can be worked out by hand."""
import sys

import ezdxf

HEADER = {
    "$DIMSCALE": 2.0,
    "$DIMTXT": 2.5,
    "$DIMASZ": 3.0,
    "$DIMEXO": 1.0,
    "$DIMEXE": 2.0,
    "$DIMDEC": 1,
}


def main():
    doc = ezdxf.new("R2010")
    for name, value in HEADER.items():
        doc.header[name] = value
    msp = doc.modelspace()
    msp.add_linear_dim(base=(3, 12), p1=(0, 0), p2=(10, 5), angle=0)
    msp.add_aligned_dim(p1=(0, 0), p2=(3, 4), distance=5)
    msp.add_radius_dim(center=(0, 0), radius=5, angle=53.13010235415598)
    msp.add_diameter_dim(center=(20, 0), radius=5, angle=0)
    msp.add_angular_dim_2l(base=(5, 5), line1=((0, 0), (10, 0)), line2=((0, 10), (0, 0)))
    msp.add_angular_dim_3p(base=(3, 3), center=(0, 0), p1=(5, 0), p2=(0, 8))
    typed = msp.add_linear_dim(base=(0, 20), p1=(0, 15), p2=(10, 15), angle=0).dimension
    typed.dxf.text = "<> max"
    typed.dxf.text_midpoint = (30, 30)
    typed.dxf.dimtype = typed.dxf.dimtype | 128
    msp.add_ordinate_x_dim(feature_location=(5, 5), offset=(2, 2))
    for dim in msp.query("DIMENSION"):
        if dim.dxf.hasattr("geometry"):
            dim.dxf.discard("geometry")
    doc.saveas(sys.argv[1])


if __name__ == "__main__":
    main()
