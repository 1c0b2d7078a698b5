// Radius and diameter dimensions of a picked arc or circle.
#include "commands/DimensionCommands.h"
#include "commands/DimensionSteps.h"
#include "geometry/Geometry.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

// The curve lives in this frame and the placement callback holds it by reference, so placing has
// to finish before the function returns.
void RunRadialDimensionCommand(CCommandContext& context, const CDimensionStyle& style,
                               bool diameter) {
    CCommandScope scope(context, diameter ? ID_DIM_DIAMETER : ID_DIM_RADIUS);
    if (!context.Document())
        return;
    CPickedCurve curve;
    if (!AskCurve(
            context, IDS_DIM_PICK_CIRCLE, IDS_DIM_PICK_CIRCLE_HELP,
            [](const CPickedCurve& c) { return !c.isLine; }, curve))
        return;
    // The line runs towards the pointer; beyond the curve the text follows it.
    CDimensionPlacement placement(
        context, style, [&](const CPoint2D& at, const CDimensionTextChoice& chosen) {
            const double reach = Distance(curve.centre, at);
            // At the centre there is no direction to follow and the division below would be by
            // zero.
            if (!(reach > 0))
                return CDimensionPicture();
            // With centre (0, 0), radius 5 and the pointer at (6, 8), reach is 10 and onCurve is
            // (3, 4).
            const CPoint2D onCurve = curve.centre + (at - curve.centre) * (curve.radius / reach);
            CDimensionTextChoice text = chosen;
            if (reach > curve.radius)
                text.at = at;
            return RadialDimension(curve.centre, onCurve, diameter, style, text);
        });
    placement.Place(curve.centre, IDS_DIM_LINE, IDS_DIM_LINE_HELP);
}
