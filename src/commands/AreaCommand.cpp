// Area: the area and perimeter of the polygon of points given, or of a
// circle, an ellipse or a closed polyline.
#include "commands/DrawSteps.h"
#include "commands/EditSupport.h"
#include "commands/InquiryCommands.h"
#include "commands/RubberBand.h"
#include "commands/ShapeSupport.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/EntityCurves.h"
#include "drawing/model/LineEntity.h"
#include "geometry/Measure.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <cmath>
#include <vector>

namespace {
void TellArea(CCommandContext& context, double area, double perimeter) {
    TellResult(context, CString::Formatted(LoadString(IDS_AREA_RESULT), ToldNumber(area),
                                           ToldNumber(perimeter)));
}

// Asks until a closed object is measured or the pick is left; an open one is told about and asked
// for again.
void MeasureObject(CCommandContext& context) {
    for (;;) {
        CPicked picked;
        if (PickOneEntity(context, IDS_AREA_OBJECT, picked.entity, picked.at) != Accepted)
            return;
        CCurveChain chain;
        // EntityChain comes first because closed means something only once the chain has been
        // filled.
        const bool closed = EntityChain(*picked.entity, chain) && chain.closed;
        if (!closed) {
            context.Tell(LoadString(IDS_AREA_NOT_CLOSED));
            continue;
        }
        // The sign tells only which way round the path runs, so it is dropped.
        TellArea(context, std::fabs(SignedChainArea(chain)), ChainLength(chain));
        return;
    }
}
} // namespace

void RunAreaCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_INQUIRY_AREA);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CPoint2D first;
    const InputState state = context.Input().GetPoint(first, first, first, IDS_AREA_FIRST,
                                                      IDS_AREA_CORNER_HELP, PromptShowsDefault);
    // Taking the default instead of a point switches from corners to picking an object.
    if (state == DefaultTaken) {
        MeasureObject(context);
        return;
    }
    if (state != Accepted)
        return;
    // Starts with the first point and only grows, so corners.back() is valid on each pass.
    std::vector<CPoint2D> corners{first};
    for (;;) {
        const CPoint2D last = corners.back();
        CPoint2D next;
        // Made anew for each corner, so the line shown starts at the latest one. It goes through
        // the preview alone; the document is not changed by this command.
        CRubberBand band([&](const CPoint2D& at) {
            CLineEntity line(doc->m_settings, last, at);
            context.Preview().DrawXor(line);
        });
        const InputState s = TrackPoint(context.Input(), band, last, last, next, IDS_AREA_NEXT,
                                        IDS_AREA_CORNER_HELP, 0);
        // The default answer closes the polygon; any other answer but a point drops the corners
        // without a result.
        if (s == DefaultTaken)
            break;
        if (s != Accepted)
            return;
        // A point given twice in a row adds no side and must not count towards the three needed
        // below.
        if (next != last)
            corners.push_back(next);
    }
    if (corners.size() < 3) {
        context.Tell(LoadString(IDS_AREA_TOO_FEW));
        return;
    }
    // The last corner need not repeat the first: (0,0), (4,0), (4,3) give an area of 6, whichever
    // way round they were picked.
    TellArea(context, std::fabs(SignedPolygonArea(corners)), PolygonPerimeter(corners));
}
