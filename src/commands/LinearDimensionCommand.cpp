// Linear dimensions: horizontal or vertical (as the line is placed, or
// forced), and aligned with the two points.
#include "commands/DimensionCommands.h"
#include "commands/DimensionSteps.h"
#include "commands/DrawSteps.h"
#include "drawing/model/LineEntity.h"
#include "geometry/Geometry.h"
#include "resources/CommandIds.h"

// The mode must be 0 to 3, as it indexes kIds unchecked: 0 picks the direction from where the line
// is placed, 1 is horizontal, 2 vertical, 3 along the two points.
void RunLinearDimensionCommand(CCommandContext& context, const CDimensionStyle& style, int mode) {
    static constexpr UINT kIds[4] = {ID_DIM_LINEAR, ID_DIM_HORIZONTAL, ID_DIM_VERTICAL,
                                     ID_DIM_ALIGNED};
    CCommandScope scope(context, kIds[mode]);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CPoint2D first, second;
    if (context.Input().GetPointNoBase(first, IDS_DIM_FIRST, IDS_DIM_FIRST_HELP, NoDragUpdates) !=
        Accepted)
        return;
    CRubberBand band([&](const CPoint2D& to) {
        CLineEntity preview(doc->m_settings, first, to);
        context.Preview().DrawXor(preview);
    });
    for (;;) {
        if (TrackPoint(context.Input(), band, first, first, second, IDS_DIM_SECOND,
                       IDS_DIM_SECOND_HELP, NoDefault) != Accepted)
            return;
        // Equal points give neither a distance nor a direction, so the second is asked for again
        // while the first is kept.
        if (!(second == first))
            break;
        StopMessage(IDS_ZERO_DISTANCE);
    }
    CDimensionPlacement placement(
        context, style, [&](const CPoint2D& at, const CDimensionTextChoice& text) {
            // Worked out anew on each call, because in mode 0 the angle depends on at and can
            // change as the dimension line is moved. The other modes ignore at here.
            const double angle = mode == 0   ? ChosenLinearAngle(first, second, at)
                                 : mode == 1 ? 0.0
                                 : mode == 2 ? kPi / 2
                                             : AngleOf(first, second);
            return LinearDimension(first, second, at, angle, style, text);
        });
    placement.Place(second, IDS_DIM_LINE, IDS_DIM_LINE_HELP);
}
