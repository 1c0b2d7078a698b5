/*
 * Adds width to a line: two widths and four outline corners are copied, moved, loaded and stored
 * along with the centre line. Gapless drawing fills the stored corners, while dashes and the
 * distance query work out square ends from the current direction and widths. The corners do not
 * follow a change to start, end or a width by themselves, so code that sets those fields has to
 * renew them afterwards, through SquareStart and SquareEnd or the polyline's joints.
 */
#include "drawing/model/PolylineSegment.h"

#include "core/Archive.h"
#include "drawing/model/EntityArchive.h"
#include "drawing/model/EntityDrawing.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "geometry/Geometry.h"

#include <cmath>

bool WidthsShowAsArea(double startWidth, double endWidth, double u) {
    if (u == 0)
        return startWidth != 0 || endWidth != 0;
    // Whole pixels are at least 2 just when the pixels are: compared as they
    // are, a width far beyond what an integer holds still counts.
    return startWidth / u >= 2 || endWidth / u >= 2;
}

CPolylineSegment::CPolylineSegment(const CDrawingSettings& s, const CPoint2D& a, const CPoint2D& b)
    : CLineEntity(s, a, b) {
    corners[0] = corners[1] = a;
    corners[2] = corners[3] = b;
}

bool CPolylineSegment::IsAreaAt(double u) const {
    return WidthsShowAsArea(startWidth, endWidth, u);
}

CEntity& CPolylineSegment::CopyFrom(const CEntity& other) {
    // Any other kind of entity leaves this segment unchanged.
    if (const CPolylineSegment* seg = other.AsLineSegment()) {
        CopyLine(*seg);
        startWidth = seg->startWidth;
        endWidth = seg->endWidth;
        for (int i = 0; i < 4; ++i)
            corners[i] = seg->corners[i];
    }
    return *this;
}

void CPolylineSegment::Translate(const CPoint2D& v) {
    CLineEntity::Translate(v);
    // The corners are moved rather than recomputed, which keeps the mitres.
    for (CPoint2D& c : corners)
        c += v;
}

void CPolylineSegment::Transform(const CTransform2D& t) {
    CLineEntity::Transform(t);
    for (CPoint2D& c : corners)
        t.Apply(c);
}

void CPolylineSegment::Rotate(const CRotation2D& r) {
    CLineEntity::Rotate(r);
    for (CPoint2D& c : corners)
        r.Apply(c);
}

int CPolylineSegment::Load(CArchive& ar) {
    CLineEntity::Load(ar);
    // Same order as in Store: line fields, start width, end width, corners 0 to 3. A change to one
    // side only would shift every value read after it.
    startWidth = ar.ReadF64();
    endWidth = ar.ReadF64();
    for (CPoint2D& c : corners)
        c = ReadPoint(ar);
    return 1;
}

int CPolylineSegment::Store(CArchive& ar) {
    CLineEntity::Store(ar);
    ar << startWidth << endWidth;
    for (const CPoint2D& c : corners)
        WritePoint(ar, c);
    return 1;
}

CPoint2D CPolylineSegment::Normal() const {
    // A quarter turn counter-clockwise from the direction: a segment from (0,0) to (10,0) gives
    // (0,1).
    const double a = AngleOf(start, end) + kPi / 2;
    return CPoint2D(std::cos(a), std::sin(a));
}

void CPolylineSegment::SquareStart() {
    const CPoint2D n = Normal();
    const double h = startWidth / 2;
    // With start (0,0), startWidth 4 and a direction along +x, this gives (0,2) and (0,-2).
    corners[0] = start + h * n;
    corners[1] = start - h * n;
}

void CPolylineSegment::SquareEnd() {
    const CPoint2D n = Normal();
    const double h = endWidth / 2;
    // Right before left, the reverse of the start, so that corners 0 to 3 go round the outline
    // instead of crossing it.
    corners[2] = end - h * n;
    corners[3] = end + h * n;
}

void CPolylineSegment::Draw(CRenderContext& rc) {
    if (startWidth == 0 && endWidth == 0) {
        CLineEntity::Draw(rc);
        return;
    }
    CLinetype& lt = DrawLinetype(rc);
    const double scale = LinetypeScale(rc);
    CRenderSink& sink = rc.Sink();
    // Anything that draws without gaps shows the mitred outline.
    if (rc.IsSelectionLinetype(&lt) || lt.IsContinuous() || scale == 0) {
        sink.FillPolygon(corners, 4);
        return;
    }
    // Dashed wide pieces taper along the centre line and ignore the mitres.
    const double length = Distance(start, end);
    const double angle = AngleOf(start, end);
    const double c = std::cos(angle), s = std::sin(angle);
    // Change of width per unit of length, 0 for a segment without length to avoid the division.
    // Widths 2 to 4 over length 10 give 0.2, so a dash from 5 to 10 tapers from 3 to 4.
    const double k = length > 0 ? (endWidth - startWidth) / length : 0.0;
    const double width = std::max(std::fabs(startWidth), std::fabs(endWidth));
    WalkVisibleDashes(rc, lt, scale, start, end, length, width, [&](double from, double to) {
        const CPoint2D a(start.x + from * c, start.y + from * s);
        // A dash that reaches the end is measured to the end point itself, so it neither
        // overshoots nor depends on the rounding of the sine and cosine.
        const double piece = to >= length ? Distance(a, end) : to - from;
        sink.TaperedSegment(a, c, s, piece, startWidth + k * from, startWidth + k * to);
    });
}

double CPolylineSegment::NearestPoint(const CPoint2D& p, CPoint2D& out) const {
    // The centre line is the first candidate, and an edge replaces it only when strictly nearer.
    // For a segment from (0,0) to (10,0) of width 4 and p = (5,1.5), the centre line is 1.5 away
    // and the left edge 0.5, so out becomes (5,2).
    double best = CLineEntity::NearestPoint(p, out);
    if (startWidth == 0 && endWidth == 0)
        return best;
    const CPoint2D n = Normal();
    const double hs = startWidth / 2, he = endWidth / 2;
    const CPoint2D sl = start + hs * n, sr = start - hs * n;
    const CPoint2D el = end + he * n, er = end - he * n;
    auto tryEdge = [&](const CPoint2D& a, const CPoint2D& b) {
        CPoint2D q;
        const double d = NearestPointOnSegment(a, b, p, q);
        if (d < best) {
            best = d;
            out = q;
        }
    };
    // An end of width 0 is a single point that both side edges already contain.
    if (startWidth != 0)
        tryEdge(sr, sl);
    if (endWidth != 0)
        tryEdge(er, el);
    tryEdge(sr, er);
    tryEdge(sl, el);
    return best;
}

CBox2D CPolylineSegment::GetExtents() const {
    CBox2D box = CLineEntity::GetExtents();
    if (box.IsEmpty() || !std::isfinite(startWidth) || !std::isfinite(endWidth))
        return CBox2D();
    if (startWidth == 0 && endWidth == 0)
        return box;
    for (const CPoint2D& c : corners) {
        if (!IsFinite(c))
            return CBox2D();
        box.Extend(c);
    }
    const CPoint2D n = Normal();
    const double hs = startWidth / 2, he = endWidth / 2;
    box.Extend(start + hs * n);
    box.Extend(start - hs * n);
    box.Extend(end + he * n);
    box.Extend(end - he * n);
    // Finite ends and widths can still overflow when added, hence the last check.
    return box.IsFinite() ? box : CBox2D();
}

bool CPolylineSegment::HasFiniteValues() const {
    return CLineEntity::HasFiniteValues() && std::isfinite(startWidth) && std::isfinite(endWidth) &&
           IsFinite(corners[0]) && IsFinite(corners[1]) && IsFinite(corners[2]) &&
           IsFinite(corners[3]);
}
