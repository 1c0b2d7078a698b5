// Rotate and Scale: a base point, then an angle or a factor, the group
// following the pen highlighted.
#include "commands/ModifyCommands.h"
#include "commands/ModifySupport.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "geometry/Geometry.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

namespace {
// A factor of 0 would collapse the entities: the base point itself means 1.
double FactorOf(const CPoint2D& base, const CPoint2D& p) {
    const double f = Distance(p, base);
    return f == 0.0 ? 1.0 : f;
}
} // namespace

void RunRotateCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_ROTATE);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CSelectionStep step(context);
    while (step.Next()) {
        CPoint2D base;
        if (context.Input().GetPointNoBase(base, IDS_ROTATE_BASE, IDS_ROTATE_BASE_HELP,
                                           NoDragUpdates) != Accepted)
            return;
        // The copies lie on the highlighted entities: the first erase pass
        // takes those off the screen.
        CGroupPreview group(context.Preview());
        group.CopyFrom(doc->m_selection, true);
        group.MarkDrawnInFull();
        CRotation2D shown(CPoint2D(0, 0), 0.0);
        const bool again = DragSelection(
            context, group, base, IDS_ROTATE_ANGLE, IDS_ROTATE_ANGLE_HELP,
            NoDefault | PromptShowsAngle,
            [&] {
                group.Entities().RotateAll(shown.Inverse());
                shown = CRotation2D(base, 0.0);
            },
            // The absolute direction from the base, not a turn from a first
            // direction.
            [&](const CPoint2D& p) {
                shown = CRotation2D(base, AngleOf(base, p));
                group.Entities().RotateAll(shown);
            },
            [&](CEntity& e, const CPoint2D& p) { e.Rotate(CRotation2D(base, AngleOf(base, p))); });
        if (!again)
            return;
    }
}

void RunScaleCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_SCALE);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CSelectionStep step(context);
    while (step.Next()) {
        CPoint2D base;
        if (context.Input().GetPointNoBase(base, IDS_SCALE_BASE, IDS_SCALE_BASE_HELP,
                                           NoDragUpdates) != Accepted)
            return;
        CGroupPreview group(context.Preview());
        group.CopyFrom(doc->m_selection, true);
        group.MarkDrawnInFull();
        const bool again = DragSelection(
            context, group, base, IDS_SCALE_FACTOR, IDS_SCALE_FACTOR_HELP,
            NoDefault | PromptShowsDistance,
            // Scaling back would gather rounding: start again from the entities.
            [&] { group.CopyFrom(doc->m_selection, true); },
            [&](const CPoint2D& p) {
                const double f = FactorOf(base, p);
                group.Entities().TransformAll(CTransform2D(base, f, f));
            },
            [&](CEntity& e, const CPoint2D& p) {
                const double f = FactorOf(base, p);
                e.Transform(CTransform2D(base, f, f));
            });
        if (!again)
            return;
    }
}
