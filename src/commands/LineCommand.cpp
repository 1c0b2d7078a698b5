/*
 * Draws chains of lines and strips of solids, adding each entity as soon as its points are known,
 * so that leaving a command keeps what was drawn. Both commands ask for a first point without a
 * base and then loop over TrackPoint with a rubber band for the preview. A line passes its end on
 * as the next start; a solid passes on its last two points as the next first edge.
 */
#include "commands/DrawCommands.h"
#include "commands/DrawSteps.h"
#include "commands/RubberBand.h"
#include "drawing/model/LineEntity.h"
#include "drawing/model/SolidEntity.h"
#include "resources/CommandIds.h"

void RunLineCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_DRAW_LINE);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CDrawingSettings& s = doc->m_settings;
    CPoint2D chainStart;
    if (context.Input().GetPointNoBase(chainStart, IDS_LINE_START, IDS_LINE_START_HELP,
                                       NoDragUpdates) != Accepted)
        return;
    CPoint2D start = chainStart;
    int created = 0;
    // The band captures start by reference, so this one band follows the chain as start moves on.
    CRubberBand band([&](const CPoint2D& to) {
        CLineEntity preview(s, start, to);
        context.Preview().DrawXor(preview);
    });
    for (;;) {
        // Closing back to the chain start makes sense from the third line on.
        const bool canClose = created >= 2;
        CPoint2D end;
        const InputState state =
            TrackPoint(context.Input(), band, start, chainStart, end,
                       canClose ? IDS_LINE_END_CLOSE : IDS_LINE_END, IDS_LINE_END_HELP,
                       canClose ? DefaultAddsGeometry : NoDefault);
        if (state != Accepted && state != DefaultTaken)
            return;
        // A line without length is created only if the user confirms it. After a "no", start and
        // the count stay as they are, and the same end is asked for again.
        const bool create = !(start == end) || AfxMessageBox(LoadString(IDS_ZERO_LENGTH_LINE),
                                                             MB_YESNO | MB_ICONQUESTION) == IDYES;
        if (create) {
            AddCreatedEntity(context, new CLineEntity(s, start, end));
            start = end;
            ++created;
        }
        // The default end is the start of the chain, so the closing line is added above before the
        // command ends. After (0, 0), (4, 0), (4, 3) it runs from (4, 3) to (0, 0).
        if (state == DefaultTaken)
            return;
    }
}

void RunSolidCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_DRAW_SOLID);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CDrawingSettings& s = doc->m_settings;
    CPoint2D p[4];
    if (context.Input().GetPointNoBase(p[0], IDS_SOLID_1ST, IDS_SOLID_1ST_HELP, NoDragUpdates) !=
        Accepted)
        return;
    {
        CRubberBand band([&](const CPoint2D& to) {
            CLineEntity preview(s, p[0], to);
            context.Preview().DrawXor(preview);
        });
        const InputState state = TrackPoint(context.Input(), band, p[0], p[0], p[1], IDS_SOLID_2ND,
                                            IDS_SOLID_2ND_HELP, NoDefault);
        if (state != Accepted && state != DefaultTaken)
            return;
    }
    for (;;) {
        CPoint2D t(0, 0);
        {
            CRubberBand band([&](const CPoint2D& to) {
                const CPoint2D corners[4] = {p[0], p[1], to, to};
                CSolidEntity preview(s, corners);
                context.Preview().DrawXor(preview);
            });
            const InputState state = TrackPoint(context.Input(), band, p[1], p[1], t, IDS_SOLID_3RD,
                                                IDS_SOLID_3RD_HELP, NoDefault);
            // The third point fills both places: p[3] keeps it, while p[2] is replaced by the
            // fourth point below.
            p[2] = p[3] = t;
            // Any answer but a point ends the strip here; the solids already added stay.
            if (state != Accepted)
                return;
        }
        CRubberBand band([&](const CPoint2D& to) {
            // The fourth point goes before the third, so the corners run round the shape. Entering
            // (0, 0), (0, 2), (3, 0), (3, 2) stores (0, 0), (0, 2), (3, 2), (3, 0), and the next
            // solid starts from the edge (3, 0) to (3, 2).
            const CPoint2D corners[4] = {p[0], p[1], to, p[3]};
            CSolidEntity preview(s, corners);
            context.Preview().DrawXor(preview);
        });
        // The default is the third point again: a triangle.
        const InputState state =
            TrackPoint(context.Input(), band, p[1], p[3], t, IDS_SOLID_4TH, IDS_SOLID_4TH_HELP, 0);
        p[2] = t;
        if (state != Accepted && state != DefaultTaken)
            return;
        AddCreatedEntity(context, new CSolidEntity(s, p));
        // The strip goes on from the edge of the last two points entered.
        p[1] = p[2];
        p[0] = p[3];
    }
}
