/*
 * Runs the interactive drawing of arcs, circles, ellipses and elliptical arcs. Each routine opens
 * a command scope and then loops: it asks for one point after another, while a rubber band redraws
 * an XOR preview of the shape for the pointer position. Points that coincide, or that give an
 * invalid shape, are asked for again with the earlier points kept. A finished entity is added to
 * the document and the loop starts on the next one, until a request returns something other than
 * an accepted point or, in the ellipse routine, a taken default.
 */
#include "commands/DrawCommands.h"
#include "commands/DrawSteps.h"
#include "commands/RubberBand.h"
#include "drawing/model/ArcEntity.h"
#include "drawing/model/EllipseEntity.h"
#include "drawing/model/EllipticalArcEntity.h"
#include "drawing/model/LineEntity.h"
#include "geometry/Geometry.h"
#include "resources/CommandIds.h"

#include <utility>

namespace {

struct StepPrompts {
    unsigned prompt, help;
};

void DrawLineXor(CCommandContext& context, const CDrawingSettings& s, const CPoint2D& from,
                 const CPoint2D& to) {
    CLineEntity preview(s, from, to);
    context.Preview().DrawXor(preview);
}

} // namespace

// Mode 0 asks for centre, start and end; mode 1 for start, a second point on the arc, and end. The
// mode indexes kSteps directly, so no other value may be passed.
void RunArcCommand(CCommandContext& context, int mode) {
    static constexpr StepPrompts kSteps[2][3] = {
        {{IDS_ARC_CENTER, IDS_ARC_CENTER_HELP},
         {IDS_ARC_START, IDS_ARC_START_HELP},
         {IDS_ARC_END, IDS_ARC_END_HELP}},
        {{IDS_ARC_START, IDS_ARC_START_HELP},
         {IDS_ARC_SECOND, IDS_ARC_SECOND_HELP},
         {IDS_ARC_END, IDS_ARC_END_HELP}},
    };
    const StepPrompts* steps = kSteps[mode];
    CCommandScope scope(context, mode == 0 ? ID_DRAW_ARC_CENTER : ID_DRAW_ARC_3POINTS);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    // Held by reference, so settings changed by a command that runs inside a point wait reach the
    // next preview and the entity itself.
    CDrawingSettings& s = doc->m_settings;
    const int arcMode = mode == 0 ? CArcEntity::kCentreStartEnd : CArcEntity::kThroughThreePoints;
    for (;;) {
        // Declared ahead of the bands, whose lambdas capture these points by reference and must
        // not outlive them.
        CPoint2D p1, p2, p3;
        if (context.Input().GetPointNoBase(p1, steps[0].prompt, steps[0].help, NoDragUpdates) !=
            Accepted)
            return;
        CRubberBand second([&](const CPoint2D& to) {
            if (to == p1)
                return;
            // With the centre known but no end yet, the pointer stands in for both start and end.
            // In the other mode two points do not fix an arc, so a plain line is shown.
            if (mode == 0) {
                CArcEntity preview(s, p1, to, to, CArcEntity::kCentreStartEnd);
                if (preview.valid)
                    context.Preview().DrawXor(preview);
            } else {
                DrawLineXor(context, s, p1, to);
            }
        });
        for (;;) {
            const InputState state = TrackPoint(context.Input(), second, p1, CPoint2D(0, 0), p2,
                                                steps[1].prompt, steps[1].help, NoDefault);
            if (state != Accepted)
                return;
            // Two equal points give no radius or chord to build on, so only this point is asked
            // for again and p1 stays.
            if (!(p2 == p1))
                break;
            StopMessage(IDS_ZERO_DISTANCE);
        }
        CRubberBand third([&](const CPoint2D& to) {
            CArcEntity preview(s, p1, p2, to, arcMode);
            if (preview.valid)
                context.Preview().DrawXor(preview);
        });
        for (;;) {
            const InputState state = TrackPoint(context.Input(), third, p1, CPoint2D(0, 0), p3,
                                                steps[2].prompt, steps[2].help, NoDefault);
            if (state != Accepted)
                return;
            // A refused end point keeps p1 and p2 and asks for the third again; an added arc
            // leaves this loop and the outer one begins a new arc.
            if (AddIfValid(context, new CArcEntity(s, p1, p2, p3, arcMode), IDS_INVALID_ARC_END))
                break;
        }
    }
}

// Mode 0 takes centre and radius point, mode 1 the two ends of a diameter, mode 2 three points on
// the circle. The {0, 0} rows are never read, since modes 0 and 1 finish after two points.
void RunCircleCommand(CCommandContext& context, int mode) {
    static constexpr StepPrompts kSteps[3][3] = {
        {{IDS_CIRCLE_CENTER, IDS_CIRCLE_CENTER_HELP},
         {IDS_CIRCLE_RADIUS, IDS_CIRCLE_RADIUS_HELP},
         {0, 0}},
        {{IDS_FIRST_POINT, IDS_CIRCLE_DIAM_FIRST_HELP},
         {IDS_SECOND_POINT, IDS_CIRCLE_DIAM_SECOND_HELP},
         {0, 0}},
        {{IDS_FIRST_POINT, IDS_CIRCLE_3P_FIRST_HELP},
         {IDS_SECOND_POINT, IDS_CIRCLE_3P_SECOND_HELP},
         {IDS_THIRD_POINT, IDS_CIRCLE_3P_THIRD_HELP}},
    };
    static constexpr UINT kIds[3] = {ID_DRAW_CIRCLE_RADIUS, ID_DRAW_CIRCLE_DIAMETER,
                                     ID_DRAW_CIRCLE_3POINTS};
    const StepPrompts* steps = kSteps[mode];
    CCommandScope scope(context, kIds[mode]);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CDrawingSettings& s = doc->m_settings;
    for (;;) {
        CPoint2D p1, p2, p3;
        if (context.Input().GetPointNoBase(p1, steps[0].prompt, steps[0].help, NoDragUpdates) !=
            Accepted)
            return;
        CRubberBand second([&](const CPoint2D& to) {
            if (to == p1)
                return;
            // Two points on the rim do not settle a circle, so mode 2 shows only the line between
            // them.
            if (mode == 2) {
                DrawLineXor(context, s, p1, to);
                return;
            }
            CEllipseEntity preview(s, p1, to, mode == 1);
            context.Preview().DrawXor(preview);
        });
        for (;;) {
            const InputState state = TrackPoint(context.Input(), second, p1, p1, p2,
                                                steps[1].prompt, steps[1].help, NoDefault);
            if (state != Accepted)
                return;
            if (!(p2 == p1))
                break;
            StopMessage(IDS_ZERO_DISTANCE);
        }
        // The loop above has ruled out coinciding points, so the two-point forms are added without
        // the validity test that the three-point form needs.
        if (mode != 2) {
            AddCreatedEntity(context, new CEllipseEntity(s, p1, p2, mode == 1));
            continue;
        }
        CRubberBand third([&](const CPoint2D& to) {
            // Three points on one line, such as (0,0), (5,0) and (10,0), have no circle through
            // them, hence the validity test before drawing.
            CEllipseEntity preview(s, p1, p2, to);
            if (preview.valid)
                context.Preview().DrawXor(preview);
        });
        for (;;) {
            const InputState state = TrackPoint(context.Input(), third, p2, p2, p3, steps[2].prompt,
                                                steps[2].help, NoDefault);
            if (state != Accepted)
                return;
            if (AddIfValid(context, new CEllipseEntity(s, p1, p2, p3), IDS_INVALID_CIRCLE_3RD))
                break;
        }
    }
}

// Mode 0 starts from the centre, mode 1 from one end of an axis. Both then share the steps for the
// other axis and the two angles, working from the centre c.
void RunEllipseCommand(CCommandContext& context, int mode) {
    const unsigned firstPrompt = mode == 0 ? IDS_ELLIPSE_CENTER : IDS_ELLIPSE_AXIS1;
    const unsigned firstHelp = mode == 0 ? IDS_ELLIPSE_CENTER_HELP : IDS_ELLIPSE_AXIS1_HELP;
    const unsigned axisPrompt = mode == 0 ? IDS_ELLIPSE_AXIS_END : IDS_ELLIPSE_AXIS2;
    const unsigned axisHelp = mode == 0 ? IDS_ELLIPSE_AXIS_END_HELP : IDS_ELLIPSE_AXIS2_HELP;
    CCommandScope scope(context, mode == 0 ? ID_DRAW_ELLIPSE_CENTER : ID_DRAW_ELLIPSE_AXIS);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CDrawingSettings& s = doc->m_settings;
    for (;;) {
        CPoint2D p1, a, b, start, end;
        if (context.Input().GetPointNoBase(p1, firstPrompt, firstHelp, NoDragUpdates) != Accepted)
            return;
        // The second axis is still unknown here, so a circle stands in for the ellipse, with a
        // line marking the axis.
        CRubberBand axis([&](const CPoint2D& to) {
            if (to == p1)
                return;
            CEllipseEntity preview(s, p1, to, mode == 1);
            context.Preview().DrawXor(preview);
            DrawLineXor(context, s, p1, to);
        });
        for (;;) {
            const InputState state =
                TrackPoint(context.Input(), axis, p1, p1, a, axisPrompt, axisHelp, NoDefault);
            if (state != Accepted)
                return;
            if (!(a == p1))
                break;
            StopMessage(IDS_ZERO_DISTANCE);
        }
        // In mode 1 the centre is halfway along the axis: p1 (0,0) and a (10,0) give c (5,0). In
        // either mode a remains one end of the axis as seen from c.
        const CPoint2D c = mode == 1 ? p1 + (a - p1) * 0.5 : p1;

        CRubberBand other([&](const CPoint2D& to) {
            if (to == c)
                return;
            CEllipticalArcEntity preview(s, c, a, to, 0.0, 0.0);
            context.Preview().DrawXor(preview);
            DrawLineXor(context, s, c, to);
        });
        for (;;) {
            const InputState state =
                TrackPoint(context.Input(), other, c, a, b, IDS_ELLIPSE_OTHER_AXIS,
                           IDS_ELLIPSE_OTHER_AXIS_HELP, PromptShowsDistance);
            // Taking the default makes both half axes equal, which passes the test below because a
            // was already kept apart from p1.
            if (state == DefaultTaken)
                b = a;
            else if (state != Accepted)
                return;
            // This also keeps the ratio of the two distances below from dividing by zero.
            if (!(b == c))
                break;
            StopMessage(IDS_ZERO_DISTANCE);
        }
        // The axis point always lies on the major axis.
        if (Distance(c, a) / Distance(c, b) < 1.0)
            std::swap(a, b);

        // If a lies 5 from c and b lies 8, the ratio 0.625 has swapped them, so a is now the point
        // picked second. The bands below must be made and used after that, because they measure
        // their angles from a.
        CRubberBand startBand([&](const CPoint2D& to) {
            // Angles count from the direction of a, not from the x axis: with a at 90 degrees and
            // the pointer at 135, t is 45 degrees. Start and end are equal until the end is asked
            // for.
            const double t = AngleOf(c, to) - AngleOf(c, a);
            CEllipticalArcEntity preview(s, c, a, b, t, t);
            context.Preview().DrawXor(preview);
            DrawLineXor(context, s, c, to);
        });
        InputState state =
            TrackPoint(context.Input(), startBand, c, a, start, IDS_ELLIPSE_START_ANGLE,
                       IDS_ELLIPSE_START_ANGLE_HELP, PromptShowsAngle);
        // The default is the axis point itself, which makes a0 zero.
        if (state == DefaultTaken)
            start = a;
        else if (state != Accepted)
            return;
        const double a0 = AngleOf(c, start) - AngleOf(c, a);

        // The start is fixed at a0 now, and only the end angle follows the pointer.
        CRubberBand endBand([&](const CPoint2D& to) {
            CEllipticalArcEntity preview(s, c, a, b, a0, AngleOf(c, to) - AngleOf(c, a));
            context.Preview().DrawXor(preview);
            DrawLineXor(context, s, c, to);
        });
        state = TrackPoint(context.Input(), endBand, c, a, end, IDS_ELLIPSE_END_ANGLE,
                           IDS_ELLIPSE_END_ANGLE_HELP, PromptShowsAngle);
        if (state == DefaultTaken)
            end = a;
        else if (state != Accepted)
            return;
        // The end angle is measured from a just as a0 is; taking both defaults stores 0 and 0, the
        // same angles the second-axis preview used.
        AddCreatedEntity(context,
                         new CEllipticalArcEntity(s, c, a, b, a0, AngleOf(c, end) - AngleOf(c, a)));
    }
}
