#pragma once

#include "core/Types.h"
#include "geometry/Point2D.h"

class CRenderContext;

// What entities draw on a page pass (CRenderContext::page set): true lines
// and curves in world coordinates, mapped to the page. Strokes of one entity
// are gathered into one path and stroked when it ends.
void BeginPageEntity(CRenderContext& rc, COLORREF color, double lineweightMm);
void EndPageEntity(CRenderContext& rc);

void PageLine(CRenderContext& rc, const CPoint2D& a, const CPoint2D& b);
// An elliptical arc (ratio = minor / major radius) counter-clockwise from
// parameter t0 to t1, as Béziers of at most a quarter turn each.
void PageArc(CRenderContext& rc, const CPoint2D& centre, double radius, double ratio,
             double rotation, double t0, double t1);
void PageFillPolygon(CRenderContext& rc, const CPoint2D* points, int count);
// The band of a wide arc, its width going from w0 to w1 along it.
void PageFillWideArc(CRenderContext& rc, const CPoint2D& centre, double radius, double ratio,
                     double rotation, double t0, double t1, double w0, double w1);
