// Distance: the length, angle and offsets from one point to another.
#include "commands/DrawSteps.h"
#include "commands/EditSupport.h"
#include "commands/InquiryCommands.h"
#include "commands/RubberBand.h"
#include "commands/ShapeSupport.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/LineEntity.h"
#include "geometry/Measure.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

// Only the document's settings are used here, for the preview line; neither the line nor the
// points are added to the drawing.
void RunDistanceCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_INQUIRY_DISTANCE);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CPoint2D from;
    if (context.Input().GetPointNoBase(from, IDS_DISTANCE_FIRST, IDS_DISTANCE_FIRST_HELP,
                                       NoDragUpdates) != Accepted)
        return;
    // The inner braces end the rubber band's life before the result is told. Its callback builds a
    // temporary line on each call, and it holds from by reference, so the band must not outlive
    // that point.
    CPoint2D to;
    {
        CRubberBand band([&](const CPoint2D& at) {
            CLineEntity line(doc->m_settings, from, at);
            context.Preview().DrawXor(line);
        });
        // The first point is passed both as base and as default. Any answer but Accepted ends the
        // command with nothing reported.
        if (TrackPoint(context.Input(), band, from, from, to, IDS_DISTANCE_SECOND,
                       IDS_DISTANCE_SECOND_HELP, NoDefault) != Accepted)
            return;
    }
    const CPointDistance d = MeasureDistance(from, to);
    TellResult(context,
               CString::Formatted(LoadString(IDS_DISTANCE_RESULT), ToldNumber(d.length),
                                  ToldNumber(d.angleDegrees), ToldNumber(d.dx), ToldNumber(d.dy)));
}
