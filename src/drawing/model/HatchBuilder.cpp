/*
 * Turns hatch loops and a placed pattern into entities appended to a list: filled quads for a
 * solid pattern, lines for a dashed one. The geometry is computed completely before the first
 * entity is created, so a result of tooDense leaves the list as it was.
 */
#include "drawing/model/HatchBuilder.h"

#include "drawing/document/DrawingSettings.h"

#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "drawing/tables/Linetype.h"

namespace {

// Replaces what the constructor took from the settings, so that colour and lineweight come from
// the block.
void BlockProperties(CEntity& e, CLayer* layer0) {
    e.layer = layer0;
    e.linetype = LinetypeContinuous();
    e.SetColor(kColorByBlock);
    e.lineweight = kLineweightByBlock;
}

} // namespace

HatchResult BuildHatchEntities(const std::vector<CHatchLoop>& loops, const CHatchPattern& placed,
                               CLayer* layer0, CEntityList& out) {
    CDrawingSettings blank;
    blank.currentLayer = layer0;
    if (placed.solid) {
        std::vector<CHatchQuad> quads;
        if (!SolidFill(loops, kMaxHatchEntities, quads))
            return HatchResult::tooDense;
        for (const CHatchQuad& q : quads) {
            CPoint2D corners[4];
            for (int i = 0; i < 4; ++i)
                corners[i] = q.corners[i];
            // A triangle repeats its last corner.
            if (corners[0] == corners[1]) {
                // Corners P, P, Q, R become P, Q, R, R, moving the repeated corner from the front
                // to the end.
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
            auto* line = new CLineEntity(blank, d.a, d.b);
            BlockProperties(*line, layer0);
            out.AddTail(line);
        }
    }
    // The whole list is tested, so entities already in out before the call also count as made.
    return out.IsEmpty() ? HatchResult::empty : HatchResult::made;
}
