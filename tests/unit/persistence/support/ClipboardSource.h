#pragma once

#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/text/TextEntity.h"

#include <memory>

namespace kvxtest {

// A drawing to copy from: a reference to block "Door" at (10, 10) on layer
// "Doors" (colour 1, linetype "Dash"), whose definition holds a line and a
// reference to block "Knob" (a circle of radius 1 on layer "Knobs", colour 3);
// a text in style "Notes" at (40, 30); a line on layer "0" from (5, 20) to
// (15, 20). Layer "Spare", style "Unused" and block "Unused" are used by
// nothing. The lower-left corner of the three entities' extents is (5, 10).
struct ClipboardSource {
    std::unique_ptr<CKorvexCADDoc> doc;
    CInsertEntity* door = nullptr;
    CTextEntity* text = nullptr;
    CLineEntity* line = nullptr;
};

inline CLayer* AddLayer(CKorvexCADDoc& doc, const char* name, std::int16_t colour,
                        CLinetype* linetype = LinetypeContinuous()) {
    auto* layer = new CLayer(name, 0, linetype, colour, 0.25);
    doc.ChangeTable(DocTable::layers, [&] { doc.m_layers.SetAt(layer->name, layer); });
    return layer;
}

// Defines the block from the entities (taken) and fills every reference to it.
inline CBlockDef* DefineBlock(CKorvexCADDoc& doc, const char* name, CEntityList& entities) {
    CBlockDef* def = nullptr;
    doc.ChangeTable(DocTable::blocks, [&] {
        def = doc.m_blocks.CreateBlock(name, entities, CPoint2D(0, 0), CPoint2D(10, 10));
    });
    entities.DeleteAll();
    doc.RedefineBlockReferences(*def);
    return def;
}

// A reference to the block, filled from its definition.
inline CInsertEntity* MakeReference(const CKorvexCADDoc& doc, const CBlockDef& def,
                                    const CPoint2D& at, CLayer* layer) {
    auto* ref = new CInsertEntity(doc.m_settings, def.name, at, 1, 1, 0);
    ref->layer = layer;
    CEntityList one(false);
    one.AddTail(ref);
    CKorvexCADDoc::RedefineReferences(one, def);
    return ref;
}

inline ClipboardSource MakeClipboardSource() {
    ClipboardSource s;
    s.doc = std::make_unique<CKorvexCADDoc>();
    CKorvexCADDoc& doc = *s.doc;
    doc.OnNewDocument();
    auto* dash = new CLinetype("Dash", "Dashed", "0.5,-0.25");
    doc.ChangeTable(DocTable::linetypes, [&] { doc.m_linetypes.SetAt(dash->name, dash); });
    CLayer* doors = AddLayer(doc, "Doors", 1, dash);
    CLayer* knobs = AddLayer(doc, "Knobs", 3);
    AddLayer(doc, "Spare", 4);
    auto* notes = new CTextStyle("Notes", "TXT", 0.0, 0.8, 0.0, false, false);
    auto* unused = new CTextStyle("Unused", "TXT", 0.0, 1.0, 0.0, false, false);
    doc.ChangeTable(DocTable::textStyles, [&] {
        doc.m_textStyles.SetAt(notes->name, notes);
        doc.m_textStyles.SetAt(unused->name, unused);
    });

    CEntityList knob;
    auto* circle = new CEllipseEntity(doc.m_settings, CPoint2D(0, 0), 1.0);
    circle->layer = knobs;
    knob.AddTail(circle);
    const CBlockDef* knobDef = DefineBlock(doc, "Knob", knob);
    CEntityList door;
    door.AddTail(new CLineEntity(doc.m_settings, 0, 0, 0, 8));
    door.AddTail(MakeReference(doc, *knobDef, CPoint2D(1, 4), knobs));
    const CBlockDef* doorDef = DefineBlock(doc, "Door", door);
    CEntityList spare;
    spare.AddTail(new CLineEntity(doc.m_settings, 0, 0, 1, 1));
    DefineBlock(doc, "Unused", spare);

    s.door = MakeReference(doc, *doorDef, CPoint2D(10, 10), doors);
    doc.AppendEntity(s.door);
    doc.ChangeSettings([&](CDrawingSettings& st) { st.currentTextStyle = notes; });
    s.text = new CTextEntity(CPoint2D(40, 30), 2.0, 0.0, 1.0, 0.0, "Note", doc.m_settings);
    doc.AppendEntity(s.text);
    s.line = new CLineEntity(doc.m_settings, 5, 20, 15, 20);
    doc.AppendEntity(s.line);
    return s;
}

} // namespace kvxtest
