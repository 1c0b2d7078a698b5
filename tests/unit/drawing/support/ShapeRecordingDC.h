#pragma once

#include "display/render/RenderContext.h"
#include "document/DrawingSettings.h"
#include "platform/gdi/DC.h"

#include <vector>

// A drawing surface that keeps every shape it is asked to draw, with the
// colour of the pen it was drawn with.
class CShapeRecordingDC : public CDC {
public:
    struct Shape {
        enum Kind { line, polyline, polygon } kind;
        std::vector<POINT> points;
        COLORREF color;
        bool patterned;
    };

    CPen SelectPen(const CPen& p) override { return Swap(pen, p); }
    CBrush SelectBrush(const CBrush& b) override { return Swap(brush, b); }
    COLORREF SetTextColor(COLORREF c) override { return Swap(textColor, c); }
    COLORREF SetBkColor(COLORREF c) override { return Swap(bkColor, c); }
    int SetBkMode(int m) override { return Swap(bkMode, m); }
    int SetROP2(int r) override { return Swap(rop, r); }
    int GetROP2() const override { return rop; }
    void SelectClipRect(const RECT*) override {}
    void MoveTo(int x, int y) override { at = POINT{x, y}; }
    void LineTo(int x, int y) override {
        Add(Shape::line, {at, POINT{x, y}});
        at = POINT{x, y};
    }
    void Polyline(const POINT* p, int n) override { Add(Shape::polyline, {p, p + n}); }
    void Polygon(const POINT* p, int n) override { Add(Shape::polygon, {p, p + n}); }
    void Ellipse(int, int, int, int) override {}
    void FillSolidRect(const RECT&, COLORREF) override {}
    void TextOut(int, int, const CString&) override {}

    int Count(Shape::Kind kind) const {
        int n = 0;
        for (const Shape& s : shapes)
            n += s.kind == kind;
        return n;
    }

    std::vector<Shape> shapes;
    CPen pen;
    CBrush brush;
    COLORREF textColor = 0, bkColor = 0;
    int bkMode = 0, rop = R2_COPYPEN;
    POINT at;

private:
    void Add(Shape::Kind kind, std::vector<POINT> points) {
        shapes.push_back(Shape{kind, std::move(points), pen.color, brush.kind == CBrush::pattern});
    }
    template <class T> static T Swap(T& slot, const T& v) {
        T old = slot;
        slot = v;
        return old;
    }
};

// A render pass over a 100 by 100 pixel area showing the world square
// (0, 0)-(100, 100) at one unit per pixel; world (x, y) is pixel (1 + x, 101 - y).
struct ShapeScene {
    ShapeScene(double unitsPerPixel = 1.0) {
        settings.viewSize = CPoint2D(100 * unitsPerPixel, 100 * unitsPerPixel);
        settings.limitsMax = settings.viewSize;
        rc.Init(&dc, RECT{0, 0, 103, 103}, &settings, nullptr, nullptr);
    }
    CDrawingSettings settings;
    CShapeRecordingDC dc;
    CRenderContext rc;
};
