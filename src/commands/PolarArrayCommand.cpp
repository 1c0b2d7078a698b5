// Polar array: copies of the selection round a centre, filling an angle,
// turned with the array or kept upright.
#include "commands/EditSupport.h"
#include "commands/ModifySupport.h"
#include "commands/ShapeCommands.h"
#include "commands/ShapeSupport.h"
#include "core/UserMessages.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "drawing/document/KorvexCADDoc.h"
#include "geometry/ArrayLayout.h"
#include "geometry/Geometry.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

namespace {

constexpr int kMostItems = 100000;

// Kept while the program runs, as the next array's default.
int g_items = 4;

} // namespace

void RunPolarArrayCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_ARRAY_POLAR);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CSelectionStep step(context);
    while (step.Next()) {
        CPoint2D centre;
        if (context.Input().GetPointNoBase(centre, IDS_ARRAY_CENTRE, IDS_ARRAY_CENTRE_HELP,
                                           NoDragUpdates) != Accepted)
            return;
        int items = g_items;
        if (!AskCount(context, centre, IDS_ARRAY_ITEMS, kMostItems, items))
            return;
        g_items = items;
        CPoint2D p;
        const InputState state =
            context.Input().GetPoint(centre, CPoint2D(centre.x + 1, centre.y), p, IDS_ARRAY_FILL,
                                     IDS_ARRAY_FILL_HELP, PromptShowsAngle | NoDragUpdates);
        if (state != Accepted && state != DefaultTaken)
            return;
        // Counter-clockwise, a whole turn where the direction comes back to 0.
        double fill = AngleOf(centre, p);
        if (fill <= 0)
            fill += kTwoPi;
        const bool turn =
            AfxMessageBox(LoadString(IDS_ARRAY_ROTATE), MB_YESNO | MB_ICONQUESTION) == IDYES;
        // Kept upright, each copy moves as the middle of the selection goes round.
        CBox2D box;
        for (const CEntity* e : context.Selection())
            box.Extend(e->GetExtents());
        const CPoint2D middle =
            box.IsEmpty() ? centre : CPoint2D((box.minX + box.maxX) / 2, (box.minY + box.maxY) / 2);
        CEntityList copies(true);
        for (double angle : PolarArrayAngles(items, fill)) {
            const CRotation2D r(centre, angle);
            CPoint2D moved = middle;
            r.Apply(moved);
            for (const CEntity* e : context.Selection())
                if (CEntity* copy = CloneEntity(*e)) {
                    copy->selected = false;
                    if (turn)
                        copy->Rotate(r);
                    else
                        copy->Translate(moved - middle);
                    copies.AddTail(copy);
                }
        }
        while (!copies.IsEmpty())
            doc->AppendEntity(copies.RemoveHead());
        FinishOperation(context);
    }
}
