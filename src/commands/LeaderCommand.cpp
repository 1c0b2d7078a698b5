// A leader: an arrow at the first point, lines through the next ones, and a
// text typed on the command line beside the last.
#include "commands/DimensionCommands.h"
#include "commands/DimensionSteps.h"
#include "commands/DrawSteps.h"
#include "drawing/model/LineEntity.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <vector>

void RunLeaderCommand(CCommandContext& context, const CDimensionStyle& style) {
    CCommandScope scope(context, ID_DIM_LEADER);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CString text;
    bool ended = false;
    // The text may come while the points are asked; at the text prompt it
    // ends the request.
    struct TextTaker {
        CPointInput& input;
        ~TextTaker() { input.takeText = nullptr; }
    } taker{context.Input()};
    context.Input().takeText = [&](const CString& typed) {
        text = typed;
        context.Tell(CString::Formatted(LoadString(IDS_DIM_TEXT_TAKEN), typed));
        return ended;
    };
    std::vector<CPoint2D> points(1);
    if (context.Input().GetPointNoBase(points[0], IDS_LEADER_START, IDS_LEADER_START_HELP,
                                       NoDragUpdates) != Accepted)
        return;
    for (;;) {
        const CPoint2D from = points.back();
        CRubberBand band([&](const CPoint2D& to) {
            CLineEntity preview(doc->m_settings, from, to);
            context.Preview().DrawXor(preview);
        });
        CPoint2D next;
        // The end is offered once there is a line.
        const int flags = points.size() < 2 ? NoDefault : 0;
        const InputState state = TrackPoint(context.Input(), band, from, from, next,
                                            IDS_LEADER_NEXT, IDS_LEADER_NEXT_HELP, flags);
        if (state == Accepted) {
            if (!(next == from))
                points.push_back(next);
            continue;
        }
        if ((state == DefaultTaken || state == Enter) && points.size() >= 2)
            break;
        return;
    }
    if (text.IsEmpty()) {
        ended = true;
        CPoint2D unused;
        const InputState state =
            context.Input().GetPoint(points.back(), points.back(), unused, IDS_LEADER_TEXT,
                                     IDS_LEADER_TEXT_HELP, NoDefault | NoDragUpdates);
        if (state != Enter || text.IsEmpty())
            return;
    }
    AddDimension(context, LeaderDimension(points, text, style), style);
}
