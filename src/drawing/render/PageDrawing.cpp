/*
 * Draws lines, elliptical arcs and filled bands onto a vector page, working out shapes in world
 * coordinates and mapping the points with ToPage as they are emitted. Lines and arcs only extend
 * the surface's current path and set rc.pagePathOpen; the stroke comes at EndPageEntity or just
 * before a fill. An entity's drawing therefore has to sit between BeginPageEntity and
 * EndPageEntity.
 */
#include "drawing/render/PageDrawing.h"

#include "drawing/render/RenderContext.h"
#include "gdi/VectorSurface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double kQuarterTurn = 1.5707963267948966;

struct Ellipse {
    CPoint2D centre;
    double rx, ry, c, s;
    CPoint2D At(double t) const {
        const double x = rx * std::cos(t), y = ry * std::sin(t);
        return CPoint2D(centre.x + x * c - y * s, centre.y + x * s + y * c);
    }
    // The derivative of At by t, not a unit vector: its length carries the radii into the Bézier
    // handles.
    CPoint2D Tangent(double t) const {
        const double x = -rx * std::sin(t), y = ry * std::cos(t);
        return CPoint2D(x * c - y * s, x * s + y * c);
    }
};

// Béziers from t0 to t1, after a MoveTo or a LineTo to the start when asked.
void AddArc(CRenderContext& rc, const Ellipse& e, double t0, double t1, bool moveFirst) {
    CVectorSurface& page = *rc.page;
    const CPoint2D start = rc.ToPage(e.At(t0));
    if (moveFirst)
        page.MoveTo(start.x, start.y);
    else
        page.LineTo(start.x, start.y);
    const double sweep = t1 - t0;
    // Taking off 1e-9 keeps rounding from adding a piece: a half turn that divides to 2.0000000001
    // still gives 2. A sweep of 2 radians gives ceil(1.27) = 2 pieces, and a zero sweep still
    // gives 1.
    const int pieces =
        std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kQuarterTurn - 1e-9)));
    const double step = sweep / pieces;
    // Handle length for a Bézier that follows the arc, about 0.5523 for a quarter turn. It is
    // negative when t1 is below t0, which lets the same code run an arc backwards.
    const double k = 4.0 / 3.0 * std::tan(step / 4.0);
    for (int i = 0; i < pieces; ++i) {
        // The last piece ends on t1 itself, so that rounding in the steps leaves no gap at the
        // end.
        const double a = t0 + i * step, b = i + 1 == pieces ? t1 : a + step;
        const CPoint2D p0 = e.At(a), p3 = e.At(b);
        const CPoint2D p1 = rc.ToPage(p0 + e.Tangent(a) * k);
        const CPoint2D p2 = rc.ToPage(p3 - e.Tangent(b) * k);
        const CPoint2D end = rc.ToPage(p3);
        page.CurveTo(p1.x, p1.y, p2.x, p2.y, end.x, end.y);
    }
}

Ellipse MakeEllipse(const CPoint2D& centre, double radius, double ratio, double rotation) {
    return Ellipse{centre, radius, radius * ratio, std::cos(rotation), std::sin(rotation)};
}

void FlushStrokes(CRenderContext& rc) {
    if (rc.pagePathOpen)
        rc.page->StrokePath();
    rc.pagePathOpen = false;
}
} // namespace

// Clears the flag without stroking, so the entity before must already have been ended or its
// gathered strokes are not painted.
void BeginPageEntity(CRenderContext& rc, COLORREF color, double lineweightMm) {
    rc.page->SetPen(rc.pageMonochrome ? 0 : color, std::max(0.0, lineweightMm));
    rc.pagePathOpen = false;
}

void EndPageEntity(CRenderContext& rc) {
    FlushStrokes(rc);
}

void PageLine(CRenderContext& rc, const CPoint2D& a, const CPoint2D& b) {
    const CPoint2D p = rc.ToPage(a), q = rc.ToPage(b);
    rc.page->MoveTo(p.x, p.y);
    rc.page->LineTo(q.x, q.y);
    rc.pagePathOpen = true;
}

void PageArc(CRenderContext& rc, const CPoint2D& centre, double radius, double ratio,
             double rotation, double t0, double t1) {
    AddArc(rc, MakeEllipse(centre, radius, ratio, rotation), t0, t1, true);
    rc.pagePathOpen = true;
}

void PageFillPolygon(CRenderContext& rc, const CPoint2D* points, int count) {
    if (count < 2)
        return;
    // Strokes gathered so far are painted first, which keeps them out of the fill's path and
    // beneath it.
    FlushStrokes(rc);
    for (int i = 0; i < count; ++i) {
        const CPoint2D p = rc.ToPage(points[i]);
        if (i == 0)
            rc.page->MoveTo(p.x, p.y);
        else
            rc.page->LineTo(p.x, p.y);
    }
    rc.page->ClosePath();
    rc.page->FillPath();
}

void PageFillWideArc(CRenderContext& rc, const CPoint2D& centre, double radius, double ratio,
                     double rotation, double t0, double t1, double w0, double w1) {
    FlushStrokes(rc);
    if (w0 == w1 && ratio == 1.0) {
        // Both edges of an even band are arcs themselves.
        AddArc(rc, MakeEllipse(centre, radius + w0 / 2, 1.0, rotation), t0, t1, true);
        // The inner edge runs from t1 back to t0, so the joining LineTo and ClosePath form the
        // band's two ends. Radius 10 and width 2 give edges at 11 and 9; a width above 20 holds
        // the inner edge at the centre.
        AddArc(rc, MakeEllipse(centre, std::max(0.0, radius - w0 / 2), 1.0, rotation), t1, t0,
               false);
    } else {
        // A tapering band has no arc for an edge: its outline in fine steps.
        const int steps = std::max(8, static_cast<int>(std::fabs(t1 - t0) / 0.02));
        std::vector<CPoint2D> outline;
        outline.reserve(2 * (steps + 1));
        const double c = std::cos(rotation), s = std::sin(rotation);
        auto at = [&](int i, double side) {
            const double t = t0 + (t1 - t0) * i / steps;
            // The width changes linearly with the step: from 2 to 4 it is 3 halfway, which puts
            // the edges 1.5 either side of the radius.
            const double r = std::max(0.0, radius + side * (w0 + (w1 - w0) * i / steps) / 2);
            const double x = r * std::cos(t), y = r * ratio * std::sin(t);
            return CPoint2D(centre.x + x * c - y * s, centre.y + x * s + y * c);
        };
        for (int i = 0; i <= steps; ++i)
            outline.push_back(at(i, 1));
        for (int i = steps; i >= 0; --i)
            outline.push_back(at(i, -1));
        PageFillPolygon(rc, outline.data(), static_cast<int>(outline.size()));
        return;
    }
    rc.page->ClosePath();
    rc.page->FillPath();
}
