// Stretch: what a crossing box catches, its ends inside the box moved by a
// displacement and the rest left where it is.
#include "commands/EditCommands.h"
#include "commands/ModifySupport.h"
#include "commands/RubberBand.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "display/Preview.h"
#include "drawing/document/BoxSelection.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EntityCurves.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "geometry/ChainEdit.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <memory>

namespace {
// Lines, circular arcs and polylines by their ends; a solid by its corners;
// anything else only when the box holds all of it.
void StretchEntity(CEntity& e, const CBox2D& box, const CPoint2D& v) {
    CCurveChain chain;
    const CArcEntity* arc = e.AsArc();
    const bool byEnds = EntityChain(e, chain) && !(e.GetTypeCode() == kEntityEllipse) &&
                        !(arc && arc->ratio != 1.0 && arc->ratio != -1.0);
    if (byEnds) {
        std::unique_ptr<CEntity> made(EntityFromChain(e, StretchChain(chain, box, v)));
        if (made && made->GetTypeCode() == e.GetTypeCode()) {
            made->selected = e.selected;
            e.CopyFrom(*made);
        }
    } else if (CSolidEntity* solid = e.AsSolid()) {
        for (CPoint2D& c : solid->corners)
            if (box.Contains(c))
                c += v;
    } else if (box.Contains(e.GetExtents())) {
        e.Translate(v);
    }
}

// The crossing box drawn dashed as its corner follows the pen.
void DrawBox(CCommandContext& context, const CPoint2D& a, const CPoint2D& b) {
    const CDrawingSettings& s = context.Document()->m_settings;
    const CPoint2D c(a.x, b.y), d(b.x, a.y);
    CLineEntity edges[4] = {{s, a, c}, {s, c, b}, {s, b, d}, {s, d, a}};
    for (CLineEntity& edge : edges) {
        edge.selected = true; // shown dashed, as the selection is
        context.Preview().DrawXor(edge);
    }
}
} // namespace

void RunStretchCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_STRETCH);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    // The box chooses what is stretched, not a selection made before.
    if (!context.Selection().IsEmpty()) {
        doc->ClearSelection();
        context.Preview().Repaint();
    }
    CPointInput& input = context.Input();
    CBox2D box;
    std::vector<CEntity*> caught;
    while (caught.empty()) {
        CPoint2D first, other;
        if (input.GetPointNoBase(first, IDS_STRETCH_FIRST, IDS_STRETCH_FIRST_HELP, NoDragUpdates) !=
            Accepted)
            return;
        {
            CRubberBand band([&](const CPoint2D& p) { DrawBox(context, first, p); });
            InputState state;
            do {
                state = input.GetPoint(first, first, other, IDS_STRETCH_OTHER,
                                       IDS_STRETCH_OTHER_HELP, NoDefault);
                band.Update(state, other);
            } while (state == PenDown || state == Outside);
            if (state != Accepted)
                return;
        }
        box = CBox2D(first, other);
        FindInBox(*doc, box, BoxMode::crossing, caught);
        if (caught.empty())
            context.Tell(LoadString(IDS_STRETCH_NOTHING));
    }
    for (CEntity* e : caught)
        doc->SelectEntity(e);
    context.Preview().Repaint();

    CPoint2D base;
    if (input.GetPointNoBase(base, IDS_STRETCH_BASE, IDS_STRETCH_BASE_HELP, NoDragUpdates) !=
        Accepted)
        return;
    // Copies of what the box caught, stretched as the pen moves.
    CGroupPreview group(context.Preview());
    for (;;) {
        CPoint2D p;
        const InputState state =
            input.GetPoint(base, base, p, IDS_STRETCH_SECOND, IDS_STRETCH_SECOND_HELP, NoDefault);
        group.ErasePass();
        if (state == PenDown) {
            group.CopyFrom(doc->m_selection, false);
            for (CEntity* e : group.Entities())
                StretchEntity(*e, box, p - base);
            group.DrawPass();
        } else if (state == Outside) {
            continue;
        } else if (state == Accepted) {
            for (CEntity* e : caught)
                doc->ChangeEntity(e, [&](CEntity& x) { StretchEntity(x, box, p - base); });
            FinishOperation(context);
            return;
        } else {
            return;
        }
    }
}
