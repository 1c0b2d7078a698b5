#include "drawing/model/HatchBuilder.h"

#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/tables/AnonymousBlockName.h"
#include "drawing/tables/Linetype.h"

namespace {

void BlockProperties(CEntity& e, CLayer* layer0) {
    e.layer = layer0;
    e.linetype = LinetypeContinuous();
    e.SetColor(kColorByBlock);
    e.lineweight = kLineweightByBlock;
}

} // namespace

HatchResult BuildHatchEntities(const std::vector<CHatchLoop>& loops, const CHatchPattern& placed,
                               const CPoint2D& base, CLayer* layer0, CEntityList& out) {
    CDrawingSettings blank;
    blank.currentLayer = layer0;
    if (placed.solid) {
        const std::vector<CHatchQuad> quads = SolidFill(loops);
        if (quads.size() > kMaxHatchEntities)
            return HatchResult::tooDense;
        for (const CHatchQuad& q : quads) {
            CPoint2D corners[4];
            for (int i = 0; i < 4; ++i)
                corners[i] = q.corners[i] - base;
            // A triangle repeats its last corner.
            if (corners[0] == corners[1]) {
                corners[1] = corners[2];
                corners[2] = corners[3];
            }
            auto* solid = new CSolidEntity(blank, corners);
            BlockProperties(*solid, layer0);
            out.AddTail(solid);
        }
    } else {
        std::vector<CHatchDash> dashes;
        if (!PatternDashes(loops, placed, kMaxHatchEntities, dashes))
            return HatchResult::tooDense;
        for (const CHatchDash& d : dashes) {
            auto* line = new CLineEntity(blank, d.a - base, d.b - base);
            BlockProperties(*line, layer0);
            out.AddTail(line);
        }
    }
    return out.IsEmpty() ? HatchResult::empty : HatchResult::made;
}

CPoint2D HatchBase(const std::vector<CHatchLoop>& loops) {
    CBox2D box;
    for (const CHatchLoop& loop : loops)
        for (const CPoint2D& p : loop)
            box.Extend(p);
    return box.IsEmpty() ? CPoint2D(0, 0) : CPoint2D(box.minX, box.minY);
}

CInsertEntity* DefineHatchBlock(CKorvexCADDoc& doc, const CEntityList& contents,
                                const CPoint2D& base, int& counter) {
    const CString name = doc.MakeUniqueBlockName(CString(kHatchBlockPrefix), counter);
    const CBox2D box = contents.GetExtents();
    const CPoint2D frame = box.IsEmpty() ? CPoint2D(0, 0) : CPoint2D(box.maxX, box.maxY);
    doc.ChangeTable(DocTable::blocks,
                    [&] { doc.m_blocks.CreateBlock(name, contents, CPoint2D(0, 0), frame); });
    auto* insert = new CInsertEntity(doc.m_settings, name, base, 1.0, 1.0, 0.0);
    insert->entities.CopyAllFrom(contents);
    insert->entities.TranslateAll(base);
    return insert;
}
