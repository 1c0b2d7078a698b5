#pragma once

#include "RecordingDC.h"
#include "drawing/document/DrawingSettings.h"
#include "drawing/render/RenderContext.h"

#include <vector>

// A recording surface that also keeps every shape it is asked to draw, with
// the colour of the pen it was drawn with.
class CShapeRecordingDC : public CRecordingDC {
public:
    struct Shape {
        enum Kind { line, polyline, polygon } kind;
        std::vector<POINT> points;
        COLORREF color;
        bool patterned;
    };

    CShapeRecordingDC() { bkColor = 0; }

    void MoveTo(int x, int y) override { at = POINT{x, y}; }
    void LineTo(int x, int y) override {
        CRecordingDC::LineTo(x, y);
        Add(Shape::line, {at, POINT{x, y}});
        at = POINT{x, y};
    }
    void Polyline(const POINT* p, int n) override {
        CRecordingDC::Polyline(p, n);
        Add(Shape::polyline, {p, p + n});
    }
    void Polygon(const POINT* p, int n) override {
        CRecordingDC::Polygon(p, n);
        Add(Shape::polygon, {p, p + n});
    }

    int Count(Shape::Kind kind) const {
        int n = 0;
        for (const Shape& s : shapes)
            n += s.kind == kind;
        return n;
    }

    std::vector<Shape> shapes;
    POINT at;

private:
    void Add(Shape::Kind kind, std::vector<POINT> points) {
        shapes.push_back(Shape{kind, std::move(points), pen.color, brush.kind == CBrush::pattern});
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
