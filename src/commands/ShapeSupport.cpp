/*
 * Asks for distances and counts, swaps an entity for others in the drawing, and formats and shows
 * results. Counts are asked through AskDistance, so they too arrive as a distance from base.
 */
#include "commands/ShapeSupport.h"

#include "display/CoordEntry.h"
#include "display/PointInput.h"
#include "drawing/document/KorvexCADDoc.h"
#include "geometry/Geometry.h"
#include "resources/StringTable.h"

#include <cmath>

bool AskDistance(CCommandContext& context, const CPoint2D& base, unsigned promptId, unsigned helpId,
                 double& value) {
    CPoint2D p;
    const InputState state =
        context.Input().GetPoint(base, CPoint2D(base.x + value, base.y), p, promptId, helpId,
                                 PromptShowsDistance | NoDragUpdates);
    if (state != Accepted && state != DefaultTaken)
        return false;
    value = Distance(base, p);
    return true;
}

bool AskCount(CCommandContext& context, const CPoint2D& base, unsigned promptId, int most,
              int& value) {
    for (;;) {
        // Reset from value each round, so a refused entry does not become the next default.
        double d = value;
        if (!AskDistance(context, base, promptId, IDS_ARRAY_COUNT_HELP, d))
            return false;
        const double n = std::round(d);
        // The tolerance absorbs rounding in the distance: 2.9999999999 counts as 3, while 2.5 is
        // refused.
        if (n >= 1 && n <= most && std::fabs(d - n) < 1e-9) {
            value = static_cast<int>(n);
            return true;
        }
        context.Tell(CString::Formatted(LoadString(IDS_ARRAY_BAD_COUNT), most));
    }
}

void ReplaceEntity(CKorvexCADDoc& doc, CEntity* old, const std::vector<CEntity*>& by) {
    POSITION pos = doc.FindEntity(old);
    if (!pos)
        return;
    if (by.empty()) {
        doc.RemoveEntityAt(pos);
        return;
    }
    // The following position is taken before old is replaced. With old between X and Y, the
    // entities A, B, C end up as X, A, B, C, Y.
    POSITION next = pos;
    doc.GetEntities().GetNext(next);
    delete doc.ReplaceEntityAt(pos, by.front());
    for (std::size_t i = 1; i < by.size(); ++i)
        doc.InsertEntityBefore(next, by[i]);
}

CString ToldNumber(double v) {
    // A negative zero also equals 0 and is swapped for plain 0, so no minus sign is shown.
    const double shown = RoundToStep(v, 0.000001);
    return CString(CCoordEntry::FormatNumber(shown == 0 ? 0.0 : shown));
}

void TellResult(CCommandContext& context, const CString& line) {
    context.Tell(line);
    context.ShowStatus(line);
}
