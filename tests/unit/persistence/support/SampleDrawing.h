#pragma once

#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/text/TextEntity.h"

#include <memory>

namespace kvxtest {

// A polyline: a wide straight piece, then an arc continuing it tangentially.
inline CPolylineEntity* SamplePolyline(const CDrawingSettings& s, bool closed = false) {
    // The caller owns the result until it is appended to a document.
    auto* pl = new CPolylineEntity(s);
    auto* first = new CPolylineSegment(s, CPoint2D(10, 150), CPoint2D(60, 150));
    first->startWidth = 1.0;
    first->endWidth = 2.0;
    pl->AppendSegment(first);
    // The first two points repeat the straight piece, which gives the arc its starting direction.
    // Leaving (60, 150) horizontally and ending at (60, 190), it is a half circle of radius 20
    // about (60, 170). It starts at width 2.0, where the straight piece ended.
    pl->AppendSegment(new CPolylineArcSegment(s, CPoint2D(10, 150), CPoint2D(60, 150),
                                              CPoint2D(60, 190), 2.0, 0.5,
                                              CArcEntity::kTangentContinuation));
    // Set before RebuildJoints, so the joints are built for the final open or closed shape.
    pl->closed = closed;
    pl->RebuildJoints();
    return pl;
}

// A drawing with every kind of entity, a user linetype, three layers, a
// block in use and one nobody uses.
inline std::unique_ptr<CKorvexCADDoc> SampleDrawing() {
    auto doc = std::make_unique<CKorvexCADDoc>();
    doc->OnNewDocument();
    CDrawingSettings& s = doc->m_settings;

    auto* dashed = new CLinetype("DASHED", "Dashed __ __ __", "0.5,-0.25");
    doc->m_linetypes.SetAt(dashed->name, dashed);
    auto* walls = new CLayer("Walls", 0, dashed, 1, 0.35);
    doc->m_layers.SetAt(walls->name, walls);
    // A locked layer with a space in its name and no entities, so it survives a round trip only if
    // the layer table itself is written.
    auto* spaced = new CLayer("my layer", kLayerLocked, LinetypeContinuous(), 3, -3.0);
    doc->m_layers.SetAt(spaced->name, spaced);

    doc->AppendEntity(new CLineEntity(s, CPoint2D(0, 0), CPoint2D(210, 0)));
    doc->AppendEntity(new CLineEntity(s, CPoint2D(0, 0), CPoint2D(0, 297)));
    // Takes the defaults first, then gets its own layer, colour and lineweight, so these have to
    // be stored per entity.
    auto* wall = new CLineEntity(s, CPoint2D(20, 20), CPoint2D(190, 20));
    wall->layer = walls;
    wall->SetColor(kColorByBlock);
    wall->lineweight = 0.25;
    doc->AppendEntity(wall);
    doc->AppendEntity(new CEllipseEntity(s, CPoint2D(105, 148), 40));
    doc->AppendEntity(new CEllipseEntity(s, CPoint2D(105, 148), 60, 0.5, 0.3));
    // The last angle is half of pi, making this a quarter circle.
    doc->AppendEntity(new CArcEntity(s, CPoint2D(50, 50), 20, 0, 1.5707963267948966));
    doc->AppendEntity(new CEllipticalArcEntity(s, CPoint2D(150, 60), CPoint2D(180, 70),
                                               CPoint2D(150, 75), 0.2, 2.5));
    // The corners run round the edge of a square with side 30.
    const CPoint2D quad[4] = {CPoint2D(10, 250), CPoint2D(40, 250), CPoint2D(40, 280),
                              CPoint2D(10, 280)};
    doc->AppendEntity(new CSolidEntity(s, quad));
    // The last character is Cyrillic, so the text comes back intact only if non-ASCII characters
    // are kept.
    doc->AppendEntity(new CTextEntity(CPoint2D(20, 230), 5, 0.1, 1.0, 0.0,
                                      CString(u"korvexCAD sample \u0416"), s));
    doc->AppendEntity(SamplePolyline(s));

    CEntityList door;
    door.AddTail(new CLineEntity(s, CPoint2D(0, 0), CPoint2D(10, 0)));
    door.AddTail(new CArcEntity(s, CPoint2D(0, 0), 10, 0, 1.5707963267948966));
    const CBlockDef* def =
        doc->m_blocks.CreateBlock("Door", door, CPoint2D(0, 0), CPoint2D(10, 10));
    CEntityList unused;
    unused.AddTail(new CLineEntity(s, CPoint2D(0, 0), CPoint2D(1, 1)));
    doc->m_blocks.CreateBlock("UNUSED", unused, CPoint2D(0, 0), CPoint2D(1, 1));
    // The reference says "DOOR" and the block is "Door", so filling it relies on block names
    // matching regardless of case. The scales differ, 2 and 1.5, so the quarter arc inside is
    // stretched unevenly.
    doc->AppendEntity(new CInsertEntity(s, "DOOR", CPoint2D(100, 20), 2, 1.5, 0.5));
    // Runs after the append because it fills references already in the drawing.
    doc->RedefineBlockReferences(*def);
    return doc;
}

} // namespace kvxtest
