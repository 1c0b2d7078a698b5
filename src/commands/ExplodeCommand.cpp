// Explode: block references into their entities, one level at a time, and
// polylines into lines and arcs.
#include "commands/EditSupport.h"
#include "commands/ModifySupport.h"
#include "commands/ShapeCommands.h"
#include "commands/ShapeSupport.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/EntityCurves.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/LineEntity.h"
#include "drawing/tables/Layer.h"
#include "drawing/tables/Linetype.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <vector>

namespace {

// What "by block" comes to inside the reference, as drawing it resolves
// it (nested references pass theirs down the same way): the reference's own
// value, or its layer's where that is "by layer".
void ResolveByBlock(CEntity& e, const CEntity& ref) {
    if (e.colorIndex == kColorByBlock)
        e.SetColor(ref.colorIndex == kColorByLayer && ref.layer ? ref.layer->colorIndex
                                                                : ref.colorIndex);
    if (e.linetype == LinetypeByBlock())
        e.linetype =
            ref.linetype == LinetypeByLayer() && ref.layer ? ref.layer->linetype : ref.linetype;
    if (e.lineweight == kLineweightByBlock)
        e.lineweight = ref.lineweight == kLineweightByLayer && ref.layer ? ref.layer->lineweight
                                                                         : ref.lineweight;
}

// The reference's entities already lie in world coordinates.
std::vector<CEntity*> PartsOfReference(const CInsertEntity& ref) {
    std::vector<CEntity*> parts;
    for (const CEntity* e : ref.entities) {
        CEntity* part = CloneEntity(*e);
        if (!part)
            continue;
        ResolveByBlock(*part, ref);
        part->selected = false;
        parts.push_back(part);
    }
    return parts;
}

std::vector<CEntity*> PartsOfPolyline(const CEntity& poly, bool& widthsDropped) {
    std::vector<CEntity*> parts;
    CCurveChain chain;
    if (!EntityChain(poly, chain))
        return parts;
    // A line's properties: a single piece made from it is a line or an arc.
    CLineEntity like;
    like.CopyProperties(poly);
    for (const CChainPiece& p : chain.pieces) {
        if (p.startWidth != 0 || p.endWidth != 0)
            widthsDropped = true;
        if (p.curve.IsSegment() && p.curve.a == p.curve.b)
            continue;
        parts.push_back(EntityFromChain(like, CCurveChain(p.curve)));
    }
    return parts;
}

} // namespace

void RunExplodeCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_EXPLODE);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CSelectionStep step(context);
    while (step.Next()) {
        std::vector<CEntity*> picked;
        for (CEntity* e : context.Selection())
            picked.push_back(e);
        bool widthsDropped = false, refused = false;
        for (CEntity* e : picked) {
            if (e->GetTypeCode() == kEntityInsert)
                ReplaceEntity(*doc, e, PartsOfReference(*e->AsInsert()));
            else if (e->GetTypeCode() == kEntityPolyline)
                ReplaceEntity(*doc, e, PartsOfPolyline(*e, widthsDropped));
            else
                refused = true;
        }
        if (widthsDropped)
            context.Tell(LoadString(IDS_EXPLODE_WIDTHS));
        if (refused)
            context.Tell(LoadString(IDS_EXPLODE_KINDS));
        FinishOperation(context);
    }
}
