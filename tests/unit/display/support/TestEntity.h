/*
 * Gives the display tests an entity of known shape that counts how often it is drawn. The
 * constructor sorts the two corners into a lower and an upper one, and both the extents and the
 * drawing are taken from these. Draw lets the render context turn world coordinates into pixels
 * and then calls its DC.
 */
#pragma once

#include "drawing/document/DrawingSettings.h"
#include "drawing/model/Entity.h"
#include "drawing/render/RenderContext.h"
#include "drawing/tables/Linetype.h"
#include "gdi/DC.h"

#include <algorithm>

// A test-only entity: an axis-parallel rectangle, drawn as four dashed strokes
// of the pen width or, when filled, as one polygon like a solid.
class CTestBoxEntity : public CEntity {
public:
    CTestBoxEntity(const CPoint2D& a, const CPoint2D& b, std::int16_t color, bool filled = false)
        : lo(std::min(a.x, b.x), std::min(a.y, b.y)), hi(std::max(a.x, b.x), std::max(a.y, b.y)),
          filled(filled) {
        SetColor(color);
    }

    void Translate(const CPoint2D& v) override {
        lo += v;
        hi += v;
    }
    // Two corners can describe just an axis-parallel box, so Transform and Rotate leave it
    // unchanged; Translate is the one that moves it.
    void Transform(const CTransform2D&) override {}
    void Rotate(const CRotation2D&) override {}
    int GetTypeCode() const override { return 98; }
    int Load(CArchive&) override { return 1; }
    int Store(CArchive&) override { return 1; }
    bool IsAreaAt(double) const override { return filled; }
    // Where it lies, so that the index places it and it counts in the extents.
    CBox2D GetExtents() const override { return CBox2D(lo, hi); }

    void Draw(CRenderContext& rc) override {
        // Counted before the filled branch returns, so both forms add one per call.
        ++draws;
        const CPoint2D corners[4] = {lo, CPoint2D(hi.x, lo.y), hi, CPoint2D(lo.x, hi.y)};
        if (filled) {
            POINT pts[4];
            rc.WorldToScreenMany(corners, pts, 4);
            rc.dc->Polygon(pts, 4);
            return;
        }
        // Unit directions, anticlockwise from lo: side i starts at corners[i]. In the box from
        // (10, 10) to (20, 20), a dash from 2 to 5 on side 1 starts at (20, 12) and is 3 long.
        const double dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        const double lengths[4] = {hi.x - lo.x, hi.y - lo.y, hi.x - lo.x, hi.y - lo.y};
        const double scale = rc.settings ? rc.settings->linetypeScale : 1.0;
        for (int i = 0; i < 4; ++i) {
            auto stroke = [&](double from, double to) {
                const CPoint2D at(corners[i].x + from * dirs[i][0],
                                  corners[i].y + from * dirs[i][1]);
                POINT quad[4];
                // On false, quad[0] and quad[1] are used as the ends of a thin line.
                if (rc.ThickSegment(at, dirs[i][0], dirs[i][1], to - from, quad)) {
                    rc.dc->Polygon(quad, 4);
                } else {
                    rc.dc->MoveTo(quad[0].x, quad[0].y);
                    rc.dc->LineTo(quad[1].x, quad[1].y);
                }
            };
            if (rc.drawLinetype)
                rc.drawLinetype->WalkDashes(scale, lengths[i], stroke);
            else
                stroke(0, lengths[i]);
        }
    }

    CPoint2D lo, hi;
    bool filled;
    int draws = 0;
};
