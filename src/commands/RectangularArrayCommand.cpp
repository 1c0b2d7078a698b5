// Rectangular array: copies of the selection in rows upwards and columns to
// the right of it.
#include "commands/EditSupport.h"
#include "commands/ModifySupport.h"
#include "commands/ShapeCommands.h"
#include "commands/ShapeSupport.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "geometry/ArrayLayout.h"
#include "geometry/Geometry.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

namespace {

// Limits the row count, the column count and their product alike.
constexpr int kMostItems = 100000;

// Kept while the program runs, as the next array's defaults.
struct CRectangularArray {
    int rows = 1;
    int columns = 1;
    double rowSpacing = 1.0;
    double columnSpacing = 1.0;
} g_array;

// With nothing selected the box is never extended, so the caller tests IsEmpty before using its
// corner.
CBox2D SelectionBox(const CEntityList& selection) {
    CBox2D box;
    for (const CEntity* e : selection)
        box.Extend(e->GetExtents());
    return box;
}

// Copies of the selection at each offset, in the selection's order.
void PlaceCopies(const CEntityList& selection, const std::vector<CPoint2D>& offsets,
                 CEntityList& into) {
    for (const CPoint2D& v : offsets)
        for (const CEntity* e : selection)
            if (CEntity* copy = CloneEntity(*e)) {
                // A clone may carry the selected mark of its source; the copies must not join the
                // selection.
                copy->selected = false;
                copy->Translate(v);
                into.AddTail(copy);
            }
}

// A spacing asked from base with the array following the pen.
bool AskSpacing(CCommandContext& context, const CPoint2D& base, unsigned promptId,
                const CRectangularArray& a, bool rows, double& value) {
    // value is both the default offered, as a point that far to the right of base, and the result.
    // It changes only on acceptance.
    CGroupPreview group(context.Preview());
    for (;;) {
        CPoint2D p;
        const InputState state =
            context.Input().GetPoint(base, CPoint2D(base.x + value, base.y), p, promptId,
                                     IDS_ARRAY_SPACING_HELP, PromptShowsDistance);
        // Erased after every GetPoint return, before the group is refilled, so that no earlier
        // preview stays behind.
        group.ErasePass();
        if (state == PenDown) {
            const double d = Distance(base, p);
            group.Entities().DeleteAll();
            // The pen's distance stands in for the spacing being asked; the other one comes from
            // a.
            PlaceCopies(context.Selection(),
                        RectangularArrayOffsets(a.rows, a.columns, rows ? d : a.rowSpacing,
                                                rows ? a.columnSpacing : d),
                        group.Entities());
            group.DrawPass();
            continue;
        }
        if (state == Outside)
            continue;
        if (state != Accepted && state != DefaultTaken)
            return false;
        // Only the distance counts, not the direction: a point 3 left of base and 4 below it gives
        // a spacing of 5.
        value = Distance(base, p);
        return true;
    }
}

// May return false with a partly changed, so the caller passes a working copy.
bool AskArray(CCommandContext& context, const CPoint2D& base, CRectangularArray& a) {
    for (;;) {
        if (!AskCount(context, base, IDS_ARRAY_ROWS, kMostItems, a.rows) ||
            !AskCount(context, base, IDS_ARRAY_COLUMNS, kMostItems, a.columns))
            return false;
        // Widened before multiplying: two counts of 100000 each pass AskCount, but their product,
        // 10000000000, does not fit a 32-bit int. Too large a product asks for both counts again,
        // with the refused ones as defaults.
        if (static_cast<long long>(a.rows) * a.columns <= kMostItems)
            break;
        context.Tell(CString::Formatted(LoadString(IDS_ARRAY_TOO_MANY), kMostItems));
    }
    // A single row needs no row spacing and keeps the former value. Rows come first, so the column
    // preview already uses the row spacing just given.
    if (a.rows > 1 && !AskSpacing(context, base, IDS_ARRAY_ROW_SPACING, a, true, a.rowSpacing))
        return false;
    if (a.columns > 1 &&
        !AskSpacing(context, base, IDS_ARRAY_COLUMN_SPACING, a, false, a.columnSpacing))
        return false;
    return true;
}

} // namespace

void RunRectangularArrayCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_ARRAY_RECT);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CSelectionStep step(context);
    while (step.Next()) {
        const CBox2D box = SelectionBox(context.Selection());
        const CPoint2D base = box.IsEmpty() ? CPoint2D() : CPoint2D(box.minX, box.minY);
        CRectangularArray a = g_array;
        if (!AskArray(context, base, a))
            return;
        // Stored only once every question is answered; a cancelled array leaves the defaults
        // alone.
        g_array = a;
        // Gathered apart from the drawing, then handed over one by one from the head, which keeps
        // their order.
        CEntityList copies(true);
        PlaceCopies(context.Selection(),
                    RectangularArrayOffsets(a.rows, a.columns, a.rowSpacing, a.columnSpacing),
                    copies);
        while (!copies.IsEmpty())
            doc->AppendEntity(copies.RemoveHead());
        FinishOperation(context);
    }
}
