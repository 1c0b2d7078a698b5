#pragma once

#include "drawing/model/InsertEntity.h"

// A path of straight and arc segments, kept in path order in the block
// reference's private list. Straight segments' outlines are rebuilt whenever
// the path changes so that wide segments meet in mitred joints.
class CPolylineEntity : public CInsertEntity {
public:
    CPolylineEntity();
    explicit CPolylineEntity(const CDrawingSettings& s);

    // Takes ownership of a CPolylineSegment or CPolylineArcSegment: the
    // polyline takes its properties and hands them to every segment.
    void AppendSegment(CEntity* segment);
    // Unlinks the last segment; the caller owns it again. Null when empty.
    CEntity* RemoveLastSegment();
    void RebuildJoints();

    int ApplyCurrentProperties(const CDrawingSettings& settings) override;
    void CopyProperties(const CEntity& other) override;
    CEntity& CopyFrom(const CEntity& other) override;
    int GetTypeCode() const override { return kEntityPolyline; }
    int WriteDxf(CArchive& ar) const override;
    bool HasFiniteValues() const override;
    // Its parts are segments only.
    bool HasOwnBoxes() const override { return true; }
    int Load(CArchive& ar) override;
    int Store(CArchive& ar) override;

    bool closed = false;
};

// The outline corners where prev runs into next.
void Joint(CEntity& prev, CEntity& next);
