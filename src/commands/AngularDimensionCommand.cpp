// Angular dimensions: between two lines, or of an arc.
#include "commands/DimensionCommands.h"
#include "commands/DimensionSteps.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

// The first pick decides the rest: an arc already holds its angle, while a line needs a second
// line to make one. The picture is built by the function given to the placement, which refers to
// the picks and the style, so these must outlive Place. Leaving either pick ends the command with
// nothing placed.
void RunAngularDimensionCommand(CCommandContext& context, const CDimensionStyle& style) {
    CCommandScope scope(context, ID_DIM_ANGULAR);
    if (!context.Document())
        return;
    CPickedCurve first;
    // A line or part of a curve will do; a whole one has no two ends to measure an angle between.
    if (!AskCurve(
            context, IDS_DIM_PICK_ANGLE, IDS_DIM_PICK_ANGLE_HELP,
            [](const CPickedCurve& c) { return c.isLine || !c.whole; }, first))
        return;
    CPickedCurve second;
    // For an arc this is skipped and second stays unset, so it may be read only when first.isLine
    // holds. Directions (2,0) and (5,0) cross to 0 and are refused; (2,0) and (0,3) give 6.
    if (first.isLine && !AskCurve(
                            context, IDS_DIM_PICK_LINE2, IDS_DIM_PICK_LINE2_HELP,
                            [&](const CPickedCurve& c) {
                                // Parallel lines make no angle.
                                return c.isLine && c.entity != first.entity &&
                                       Cross(first.end - first.start, c.end - c.start) != 0;
                            },
                            second))
        return;
    CDimensionPlacement placement(
        context, style, [&](const CPoint2D& at, const CDimensionTextChoice& text) {
            // Two lines make different angles on different sides, so theirs is worked out anew
            // from each position; an arc's does not depend on it.
            const std::optional<CAngularDefinition> angle =
                first.isLine ? AngleOfLines(first.start, first.end, second.start, second.end, at)
                             : std::optional<CAngularDefinition>(AngleOfArc(
                                   first.centre, first.radius, first.startAngle, first.endAngle));
            // No angle at this position gives an empty picture, not an error.
            return angle ? AngularDimension(*angle, at, style, text) : CDimensionPicture();
        });
    placement.Place(first.isLine ? first.end : first.centre, IDS_DIM_ARC, IDS_DIM_ARC_HELP);
}
