"""Writes splines given only by fit points, with and without end tangents,
and the peer's own evaluation of each beside them:
python3 peer_spline.py OUT.dxf OUT.txt (one line of x y pairs per spline)"""
import sys

import ezdxf
from ezdxf.math import fit_points_to_cad_cv

CASES = [
    ([(0, 0), (10, 8), (20, 2), (22, 2), (35, 12), (50, 0)], ((0, 3), (1, -1))),
    ([(0, 80), (10, 90), (20, 80), (30, 90)], None),
    ([(100, 0), (130, 5), (115, 30), (90, 20), (100, 5)], None),
]


def main():
    dxf_path, samples_path = sys.argv[1], sys.argv[2]
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    lines = []
    for fit, tangents in CASES:
        spline = msp.add_spline(fit)
        if tangents:
            spline.dxf.start_tangent = tangents[0]
            spline.dxf.end_tangent = tangents[1]
        curve = fit_points_to_cad_cv(fit, tangents=tangents, estimate="5-p")
        lines.append(" ".join(f"{p.x!r} {p.y!r}" for p in curve.approximate(2000)))
    doc.saveas(dxf_path)
    with open(samples_path, "w") as out:
        out.write("\n".join(lines) + "\n")


main()
