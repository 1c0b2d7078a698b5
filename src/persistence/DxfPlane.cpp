/*
 * Turns a record's extrusion vector, groups 210, 220 and 230, into the projected axes that the
 * mapping methods of CPlane multiply by, or leaves the plane flat.
 */
#include "persistence/DxfPlane.h"

#include "persistence/DxfRecord.h"

#include <cmath>

namespace kvx::dxfimport {

CPlane CPlane::Of(const CRecord& r) {
    CPlane p;
    double nx = r.Real(210, 0), ny = r.Real(220, 0), nz = r.Real(230, 1);
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    // The negated test also catches NaN; unusable normals, and those pointing straight up, keep
    // the identity mapping.
    if (!(len > 1e-12) || !std::isfinite(len) || (nx == 0 && ny == 0 && nz > 0))
        return p;
    nx /= len, ny /= len, nz /= len;
    double x[3];
    if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64)
        x[0] = nz, x[1] = 0, x[2] = -nx; // (0,1,0) x N
    else
        x[0] = -ny, x[1] = nx, x[2] = 0; // (0,0,1) x N
    const double xl = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    for (double& v : x)
        v /= xl;
    const double y[3] = {ny * x[2] - nz * x[1], nz * x[0] - nx * x[2], nx * x[1] - ny * x[0]};
    // A normal of (0, 0, -1) gives ax (-1, 0) and ay (0, 1).
    p.ax = CPoint2D(x[0], x[1]);
    p.ay = CPoint2D(y[0], y[1]);
    p.az = CPoint2D(nx, ny);
    p.flat = false;
    return p;
}

} // namespace kvx::dxfimport
