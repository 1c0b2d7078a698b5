/*
 * Draws polylines one segment at a time, as lines, tangent arcs or arcs around a centre, with
 * widths and mode read from an options panel that stays usable while points are asked. Each round
 * of the command makes one run, which holds an unfinished polyline of its own and repeats the
 * segment step until that step reports an end. Each segment added moves the current point and a
 * reference point behind it, from which the next tangent arc takes its direction. Only a finished
 * run puts a polyline into the drawing, as a copy.
 */
#include "commands/DrawCommands.h"
#include "commands/DrawSteps.h"
#include "commands/PolylineOptionsDlg.h"
#include "commands/RubberBand.h"
#include "drawing/model/PolylineArcSegment.h"
#include "drawing/model/PolylineEntity.h"
#include "drawing/model/PolylineSegment.h"
#include "geometry/Geometry.h"
#include "resources/CommandIds.h"

#include <cmath>
#include <memory>

namespace {

// A point one unit from p; only its direction matters to the callers.
CPoint2D Towards(const CPoint2D& p, double angle) {
    return p + CPoint2D(std::cos(angle), std::sin(angle));
}

// The polyline being drawn: not part of the drawing until it is finished.
class CPolylineRun {
public:
    // No segment precedes the first one, so the reference is set one unit to the left: a tangent
    // arc drawn first sets out to the right.
    CPolylineRun(CCommandContext& context, CKorvexCADDoc& doc, const CPoint2D& first)
        : m_context(context), m_settings(doc.m_settings), m_first(first), m_current(first),
          m_reference(first.x - 1.0, first.y),
          m_polyline(std::make_unique<CPolylineEntity>(doc.m_settings)) {
        Options().polyline = m_polyline.get();
    }
    ~CPolylineRun() {
        // The panel must not keep a pointer to a polyline that is about to be deleted, but one it
        // has since been given for another is left alone.
        if (Options().polyline == m_polyline.get())
            Options().polyline = nullptr;
    }

    static CPolylineOptionsDlg& Options() { return CPolylineOptionsDlg::Instance(); }

    // The segment of the mode from the current point to p, or for a centre
    // arc around p; null when no arc can be built.
    CEntity* MakeSegment(int mode, const CPoint2D& p) const {
        const CPolylineOptionsDlg& o = Options();
        if (mode == CPolylineOptionsDlg::kLine) {
            auto* line = new CPolylineSegment(m_settings, m_current, p);
            line->startWidth = o.startWidth;
            line->endWidth = o.endWidth;
            return line;
        }
        // For a centre arc the end is not known yet, so the current point serves as both start and
        // end. That is enough for a preview and for testing the centre; CenterArcEnd builds the
        // real arc.
        auto* arc =
            mode == CPolylineOptionsDlg::kTangentArc
                ? new CPolylineArcSegment(m_settings, m_reference, m_current, p, o.startWidth,
                                          o.endWidth, CArcEntity::kTangentContinuation)
                : new CPolylineArcSegment(m_settings, p, m_current, m_current, o.startWidth,
                                          o.endWidth, CArcEntity::kCentreStartEnd);
        if (arc->valid)
            return arc;
        delete arc;
        return nullptr;
    }
    // The whole polyline with segment added for the moment, in XOR mode.
    void DrawWith(CEntity* segment) {
        if (!segment)
            return;
        // Takes over the segment: it is appended, drawn with the rest, then removed and deleted,
        // so the polyline is left as it was.
        m_polyline->AppendSegment(segment);
        m_context.Preview().DrawXor(*m_polyline);
        delete m_polyline->RemoveLastSegment();
    }

    // What follows a segment step.
    enum Next { kGoOn, kFinished, kEndCommand };
    Next SegmentStep();
    // Puts a polyline with at least one segment into the drawing.
    void Finish();
    void Discard() { m_context.Preview().Repaint(); }

private:
    Next AddSegment(int mode, CPoint2D point);
    Next CenterArcEnd(const CPoint2D& center);

    CCommandContext& m_context;
    CDrawingSettings& m_settings;
    CPoint2D m_first, m_current, m_reference;
    std::unique_ptr<CPolylineEntity> m_polyline;
};

CPolylineRun::Next CPolylineRun::SegmentStep() {
    CPolylineOptionsDlg& o = Options();
    int shownMode = o.mode;
    CRubberBand band([&](const CPoint2D& to) { DrawWith(MakeSegment(shownMode, to)); });
    for (;;) {
        const int mode = o.mode;
        const bool centre = mode == CPolylineOptionsDlg::kCenterArc;
        // The panel is offered only while this point is asked, and withdrawn right after, so that
        // it does not turn up in a later question.
        SetPendingEmbeddedPanel(&o);
        CPoint2D point;
        const InputState state = m_context.Input().GetPoint(
            m_current, m_current, point, centre ? IDS_ARC_CENTER : IDS_POLYLINE_END,
            centre
                ? IDS_ARC_CENTER_HELP
                : (mode == CPolylineOptionsDlg::kLine ? IDS_POLYLINE_END_HELP : IDS_ARC_END_HELP),
            NoDefault | KeepDefault);
        SetPendingEmbeddedPanel(nullptr);
        // A preview is erased as it was drawn, whatever the panel chose since.
        band.Erase();
        shownMode = o.mode;
        band.Update(state, point);
        if (state == PenDown)
            continue;
        bool closing = false;
        if (state == Outside) {
            // A close request from the panel reaches this loop as Outside. With the request set,
            // the first point is taken as the end of the last segment; without it the pen has
            // merely left the view.
            if (!o.closeRequest)
                continue;
            point = m_first;
            m_polyline->closed = true;
            closing = true;
        } else if (state == DefaultTaken) {
            return kFinished;
        } else if (state == Cancelled) {
            Discard();
            return kEndCommand;
        } else if (state != Accepted) {
            return kEndCommand;
        }
        band.Erase();
        // The panel may have changed the mode while the point was asked.
        const int now = o.mode;
        unsigned refusal = 0;
        // A line needs two different points. An arc is built once on trial and thrown away, which
        // lets AddSegment use the result of MakeSegment without testing it for null.
        if (now == CPolylineOptionsDlg::kLine) {
            if (point == m_current)
                refusal = IDS_ZERO_DISTANCE;
        } else if (!std::unique_ptr<CEntity>(MakeSegment(now, point))) {
            refusal = IDS_INVALID_ARC_END;
        }
        if (refusal) {
            // A closing segment that cannot be built closes nothing, and
            // leaves no request behind for the next segment to finish on.
            if (closing) {
                m_polyline->closed = false;
                o.closeRequest = false;
                refusal = IDS_CLOSE_REFUSED;
            }
            StopMessage(refusal);
            continue;
        }
        if (now == CPolylineOptionsDlg::kCenterArc)
            return CenterArcEnd(point);
        return AddSegment(now, point);
    }
}

CPolylineRun::Next CPolylineRun::CenterArcEnd(const CPoint2D& center) {
    const CPolylineOptionsDlg& o = Options();
    CRubberBand band([&](const CPoint2D& to) {
        auto* arc = new CPolylineArcSegment(m_settings, center, m_current, to, o.startWidth,
                                            o.endWidth, CArcEntity::kCentreStartEnd);
        // DrawWith deletes the arc it is given, so only an invalid one is deleted here.
        if (arc->valid)
            DrawWith(arc);
        else
            delete arc;
    });
    for (;;) {
        CPoint2D point;
        const InputState state = TrackPoint(m_context.Input(), band, center, m_current, point,
                                            IDS_POLYLINE_END, IDS_ARC_END_HELP, NoDefault);
        if (state == Cancelled) {
            Discard();
            return kEndCommand;
        }
        if (state != Accepted)
            return kEndCommand;
        auto* arc = new CPolylineArcSegment(m_settings, center, m_current, point, o.startWidth,
                                            o.endWidth, CArcEntity::kCentreStartEnd);
        if (!arc->valid) {
            delete arc;
            StopMessage(IDS_INVALID_ARC_END);
            continue;
        }
        // The point only gave the direction; the arc ends on its circle.
        const CPoint2D end = arc->EndPoint();
        m_polyline->AppendSegment(arc);
        // Puts the reference behind the end of a counter-clockwise arc. With centre (0,0) and end
        // (1,0), the angle to the centre is 180 degrees, plus 90 is 270, so the reference is
        // (1,-1) and the path goes on upwards.
        m_reference = Towards(end, AngleOf(end, arc->centre) + kPi / 2);
        m_current = end;
        break;
    }
    CPolylineOptionsDlg& options = Options();
    if (options.closeRequest) {
        // The request is used up here; left set, it would finish the next polyline too early.
        options.closeRequest = false;
        return kFinished;
    }
    return kGoOn;
}

CPolylineRun::Next CPolylineRun::AddSegment(int mode, CPoint2D point) {
    CEntity* segment = MakeSegment(mode, point);
    m_polyline->AppendSegment(segment);
    if (mode == CPolylineOptionsDlg::kLine) {
        // The start of the line lies behind its end in the direction of travel. It must be saved
        // before m_current moves on.
        m_reference = m_current;
    } else {
        const CPolylineArcSegment* arc = segment->AsArcSegment();
        // The angle first assumes a counter-clockwise path. For centre (0,0) and point (1,0) the
        // reference is then (1,-1); if the point is nearer the stored start, half a turn more
        // gives (1,1), and the path goes on downwards.
        double a = AngleOf(point, arc->centre) + kPi / 2;
        // Stored the other way round, the arc runs clockwise along the path.
        if (Distance(arc->StartPoint(), point) < Distance(arc->EndPoint(), point))
            a += kPi;
        m_reference = Towards(point, a);
    }
    m_current = point;
    CPolylineOptionsDlg& o = Options();
    if (o.closeRequest) {
        o.closeRequest = false;
        return kFinished;
    }
    return kGoOn;
}

void CPolylineRun::Finish() {
    if (m_polyline->entities.IsEmpty())
        return;
    // The segments are cloned instead of handing m_polyline over, because the run still owns it
    // and the destructor needs its address to clear the panel's pointer. A run without segments
    // adds nothing.
    auto* made = new CPolylineEntity(m_settings);
    for (const CEntity* segment : m_polyline->entities)
        made->AppendSegment(CloneEntity(*segment));
    made->closed = m_polyline->closed;
    AddCreatedEntity(m_context, made);
}

} // namespace

void RunPolylineCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_DRAW_POLYLINE);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    for (;;) {
        CPoint2D first;
        if (context.Input().GetPointNoBase(first, IDS_LINE_START, IDS_LINE_START_HELP,
                                           NoDragUpdates) != Accepted)
            return;
        // Lives for one polyline; its destructor frees the unfinished one and detaches it from the
        // panel before the next first point is asked.
        CPolylineRun run(context, *doc, first);
        CPolylineRun::Next next;
        do
            next = run.SegmentStep();
        while (next == CPolylineRun::kGoOn);
        // Finish is skipped, so segments drawn in this run do not enter the drawing.
        if (next == CPolylineRun::kEndCommand)
            return;
        run.Finish();
    }
}
