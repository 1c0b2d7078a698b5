#pragma once

#include "core/Types.h"
#include "geometry/Box2D.h"
#include "geometry/Point2D.h"

// The pen the pass resolved for the entity being drawn.
struct CEntityPen {
    COLORREF color = 0;
    double lineweightMm = 0; // the lineweight drawn, by-layer and by-block resolved
    bool selected = false;   // shown as selected
};

// An ellipse (ratio = minor / major radius, 1 for a circle) with its major
// axis turned by rotation; arcs on it run counter-clockwise in its parameter.
struct CArcShape {
    CPoint2D centre;
    double radius = 0;
    double ratio = 1;
    double rotation = 0;
};

// Where a pass puts what entities draw. Entities hand over their geometry in
// world units, one piece (a dash) at a time; the screen turns it into pixels,
// a page into paths in millimetres. The pen width, the linetype and the
// mapping are the render context's.
class CRenderSink {
public:
    virtual ~CRenderSink() = default;

    // What the target makes of a lineweight (the pen width in pixels) and
    // whether it shows the selection.
    virtual int PenPixels(double lineweightMm) const = 0;
    virtual bool ShowsSelection() const = 0;
    // Around the drawing of one entity.
    virtual void BeginEntity(const CEntityPen& pen) = 0;
    virtual void EndEntity() = 0;

    // A straight piece of the pen's width from start, length along (cosA, sinA).
    virtual void Segment(const CPoint2D& start, double cosA, double sinA, double length) = 0;
    // The same with a width of its own going from startWidth to endWidth.
    virtual void TaperedSegment(const CPoint2D& start, double cosA, double sinA, double length,
                                double startWidth, double endWidth) = 0;
    virtual void FillPolygon(const CPoint2D* points, int count) = 0;
    // A piece of the pen's width along the ellipse from parameter t0 to t1.
    virtual void Arc(const CArcShape& arc, double t0, double t1) = 0;
    // The band of a wide arc piece, its width going from w0 to w1.
    virtual void WideArc(const CArcShape& arc, double t0, double t1, double w0, double w1) = 0;
    // A thin arc without gaps from t0 to t1, drawn by what of it can show;
    // false when the caller must draw it as pieces.
    virtual bool ThinArcInView(const CArcShape& arc, double t0, double t1) { return false; }

    // For what is drawn as many small pieces of the pass's pen (text): true
    // when no piece within the world box can show, so none need be made. A
    // page, whose lineweights reach past any margin of its window, says no.
    virtual bool ShowsNothingOf(const CBox2D& /*world*/) const { return false; }
    // True when every straight piece of the pass's pen within the world box
    // sets one and the same pixel, and setting it again changes nothing: one
    // of them then draws what all of them would.
    virtual bool OnePixelHolds(const CBox2D& /*world*/) const { return false; }
    // The pixel of a world point in the pass's pen, for what OnePixelHolds.
    virtual void Dot(const CPoint2D& /*world*/) {}
    // Text lower than this many pixels may be drawn as the midline of each of
    // its lines' boxes, since no stroke of it could be told apart; 0 keeps
    // every stroke.
    virtual double TextMidlinePixels() const { return 0; }
};
