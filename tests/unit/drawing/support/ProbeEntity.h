/*
 * Gives tests an entity whose whole geometry is one public point, so the effect of a move,
 * transform or rotation can be read straight from it.
 */
#pragma once

#include "drawing/model/Entity.h"
#include "geometry/Geometry.h"

// A test-only entity: a single point that answers the distance query.
class CProbeEntity : public CEntity {
public:
    CProbeEntity() = default;
    explicit CProbeEntity(const CPoint2D& at) : at(at) {}
    CProbeEntity(const CDrawingSettings& s, const CPoint2D& at) : CEntity(s), at(at) {}

    void Translate(const CPoint2D& v) override { at += v; }
    void Transform(const CTransform2D& t) override { t.Apply(at); }
    void Rotate(const CRotation2D& r) override { r.Apply(at); }
    int GetTypeCode() const override { return 99; }
    // Leaves the archive untouched, so the point does not survive a store and load.
    int Load(CArchive&) override { return 1; }
    int Store(CArchive&) override { return 1; }
    double NearestPoint(const CPoint2D& p, CPoint2D& out) const override {
        out = at;
        return Distance(p, at);
    }
    // Ignores the context and just counts the call.
    void Draw(CRenderContext&) override { ++draws; }

    CPoint2D at;
    int draws = 0;
};
