#pragma once

#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Layer.h"
#include "drawing/text/TextStyle.h"

// The text style NOTES and two block levels: INNER, a line on the given
// layer, and OUTER, a reference to INNER. Returns the style.
inline CTextStyle* DefineNotesAndNestedBlocks(CKorvexCADDoc& doc, CLayer* lineLayer) {
    CDrawingSettings& s = doc.m_settings;
    auto* notes = new CTextStyle("NOTES", "TXT", 2.0, 1.0, 0.0, false, false);
    doc.m_textStyles.SetAt(notes->name, notes);
    CEntityList inner;
    auto* part = new CLineEntity(s, 0, 0, 2, 0);
    part->layer = lineLayer;
    inner.AddTail(part);
    doc.m_blocks.CreateBlock("INNER", inner, CPoint2D(), CPoint2D(2, 2));
    CEntityList outer;
    outer.AddTail(new CInsertEntity(s, "INNER", CPoint2D(1, 1), 1, 1, 0));
    CKorvexCADDoc::RedefineReferences(outer, *doc.m_blocks.FindBlock("INNER"));
    doc.m_blocks.CreateBlock("OUTER", outer, CPoint2D(), CPoint2D(3, 3));
    return notes;
}
