/*
 * Turns the points a user picked into a dimension picture: plain lines, arcs, arrowheads and texts
 * in drawing coordinates, plus the measured value. The linear, radial, angular and leader builders
 * keep no state and share the same small helpers, so arrow shape, text placement and typed text
 * behave alike. Angular dimensions take two steps: rays, lines or an arc are first reduced to a
 * common definition of centre, angles and distances, which is then drawn at the radius of the arc
 * point. Input with no direction or angle gives an empty picture or no definition. Angles are in
 * radians, counter-clockwise, until they become text.
 */
#include "drawing/dimension/DimensionBuilder.h"

#include "core/Numbers.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Exact along the axes, so a horizontal dimension stays on its line.
CPoint2D Direction(double angle) {
    return DirectionOfDegrees(angle * (180 / kPi));
}
// A quarter turn counter-clockwise that keeps the length: (1, 0) becomes (0, 1).
CPoint2D Perpendicular(const CPoint2D& u) {
    return CPoint2D(-u.y, u.x);
}
// A zero vector stays zero instead of dividing by zero; AngleOfLines relies on this to turn down a
// line whose ends coincide.
CPoint2D Unit(const CPoint2D& v) {
    const double len = std::hypot(v.x, v.y);
    return len > 0 ? v / len : CPoint2D(0, 0);
}

// An arrowhead whose tip is at tip, its body running along the unit vector
// into: a filled triangle three times as long as wide, or a tick across.
void AddArrow(CDimensionPicture& pic, const CPoint2D& tip, const CPoint2D& into,
              const CDimensionStyle& style) {
    const double size = style.ArrowSize();
    // Written as a negation so that a size that is not a number is refused too.
    if (!(size > 0))
        return;
    const CPoint2D side = Perpendicular(into);
    if (style.arrowKind == CDimensionStyle::kTick) {
        // Leans 45 degrees from the body and is one arrow size long in all. The opposite arrow
        // passes the reversed vector, which only negates w, so both ticks of a dimension are
        // parallel.
        const CPoint2D w = Unit(into + side) * (size / 2);
        pic.lines.push_back({tip - w, tip + w});
        return;
    }
    const CPoint2D base = tip + into * size;
    pic.arrows.push_back({tip, base + side * (size / 6), base - side * (size / 6)});
}

// From the measured point towards its foot on the dimension line, leaving
// the offset at the point and running the overshoot past the foot.
void AddExtensionLine(CDimensionPicture& pic, const CPoint2D& from, const CPoint2D& foot,
                      const CDimensionStyle& style) {
    const double length = Distance(from, foot);
    // The line would run from Offset to length plus Overshoot. With length 1, offset 2 and
    // overshoot 0.5 it would end at 1.5, before its start, so none is drawn. A zero length has no
    // direction to follow.
    if (!(length > 0) || !(length + style.Overshoot() > style.Offset()))
        return;
    const CPoint2D e = (foot - from) / length;
    pic.lines.push_back({from + e * style.Offset(), foot + e * style.Overshoot()});
}

// Typed text replaces the measured one, and its first "<>" stands for the measurement: "2x <>"
// with "40" gives "2x 40". A later "<>" stays as typed.
CString TextOf(const CDimensionTextChoice& choice, const CString& measured) {
    if (choice.typed.IsEmpty())
        return measured;
    const int at = choice.typed.Find(CString(u"<>"));
    if (at < 0)
        return choice.typed;
    return choice.typed.Left(at) + measured + choice.typed.Mid(at + 2);
}

// Centred above the point of a line of direction angle, or where chosen.
void AddText(CDimensionPicture& pic, const CPoint2D& middle, double angle, const CString& text,
             const CDimensionTextChoice& choice, const CDimensionStyle& style) {
    if (text.IsEmpty())
        return;
    // The gap is taken from the upright angle, not the given one, so the text lies on its own
    // upper side even when the line runs right to left.
    const double upright = UprightAngle(angle);
    CDimensionText t;
    t.angle = upright;
    t.height = style.TextHeight();
    const CPoint2D up = Perpendicular(Direction(upright));
    // A point chosen as the text's middle is lowered by half the height, because the stored
    // position is at the foot of the text. Any other chosen point is used as it is.
    t.at = !choice.at        ? middle + up * style.TextGap()
           : choice.atMiddle ? *choice.at - up * (t.height / 2)
                             : *choice.at;
    t.text = text;
    pic.texts.push_back(t);
}

} // namespace

double UprightAngle(double angle) {
    double a = NormalizeAngle(angle);
    // A hair past the vertical still reads from below.
    constexpr double kSlack = 1e-9;
    // The result lies between minus and plus a quarter turn: 180 degrees becomes 0, 350 becomes
    // -10, and 270 becomes 90. The slack keeps a line rounded just past 90 from flipping its text
    // to -90.
    if (a > kPi / 2 + kSlack && a <= 3 * kPi / 2 + kSlack)
        a -= kPi;
    else if (a > 3 * kPi / 2 + kSlack)
        a -= kTwoPi;
    return a;
}

CString MeasuredLengthText(double length, const CDimensionStyle& style) {
    return CString(kvx::FormatReadable(length, 'f', std::clamp(style.decimals, 0, 8))) +
           style.suffix;
}

CString MeasuredAngleText(double degrees, const CDimensionStyle& style) {
    return CString(kvx::FormatReadable(degrees, 'f', std::clamp(style.decimals, 0, 8))) +
           CString(u"\u00B0");
}

double ChosenLinearAngle(const CPoint2D& first, const CPoint2D& second, const CPoint2D& linePoint) {
    const double minX = std::min(first.x, second.x), maxX = std::max(first.x, second.x);
    const double minY = std::min(first.y, second.y), maxY = std::max(first.y, second.y);
    // How far the point lies outside the box of the two measured points, sideways here and up or
    // down below; zero within that range.
    const double outX = std::max({minX - linePoint.x, linePoint.x - maxX, 0.0});
    const double outY = std::max({minY - linePoint.y, linePoint.y - maxY, 0.0});
    if (outX == 0 && outY == 0)
        return maxX - minX >= maxY - minY ? 0 : kPi / 2;
    // For (0, 0) and (10, 4), a line point at (5, 9) is 5 outside vertically and gives a
    // horizontal dimension; (15, 6) is 5 outside sideways against 2 and gives a vertical one. A
    // tie goes to horizontal.
    return outX > outY ? kPi / 2 : 0;
}

CDimensionPicture LinearDimension(const CPoint2D& first, const CPoint2D& second,
                                  const CPoint2D& linePoint, double angle,
                                  const CDimensionStyle& style, const CDimensionTextChoice& text) {
    CDimensionPicture pic;
    const CPoint2D d = Direction(angle);
    const CPoint2D n = Perpendicular(d);
    // Each point moves only along the normal until it meets the dimension line. With angle 0,
    // points (0, 0) and (10, 4) and line point (5, 9), the feet are (0, 9) and (10, 9) and the
    // measure is 10.
    const CPoint2D foot1 = first + n * Dot(linePoint - first, n);
    const CPoint2D foot2 = second + n * Dot(linePoint - second, n);
    pic.measured = std::fabs(Dot(second - first, d));
    AddExtensionLine(pic, first, foot1, style);
    AddExtensionLine(pic, second, foot2, style);
    pic.lines.push_back({foot1, foot2});
    if (pic.measured > 0) {
        // Taken from the feet rather than from d, so the arrow bodies lie between them even when
        // the second point comes first along d. Coinciding feet give no direction, hence the test
        // above.
        const CPoint2D along = Unit(foot2 - foot1);
        AddArrow(pic, foot1, along, style);
        AddArrow(pic, foot2, -along, style);
    }
    AddText(pic, Lerp(foot1, foot2, 0.5), angle,
            TextOf(text, MeasuredLengthText(pic.measured, style)), text, style);
    return pic;
}

CDimensionPicture RadialDimension(const CPoint2D& centre, const CPoint2D& onCurve, bool diameter,
                                  const CDimensionStyle& style, const CDimensionTextChoice& text) {
    CDimensionPicture pic;
    const double r = Distance(centre, onCurve);
    if (!(r > 0))
        return pic;
    const CPoint2D u = (onCurve - centre) / r;
    const CPoint2D start = diameter ? centre - u * r : centre;
    CPoint2D end = onCurve;
    if (text.at) {
        // The text's distance along the ray. Beyond the curve the line is lengthened to reach it:
        // radius 5 and a text at (8, 3) on a ray along x end the line at (8, 0). The arrow tip
        // stays on the curve.
        const double reach = Dot(*text.at - centre, u);
        if (reach > r)
            end = centre + u * reach;
    }
    pic.measured = diameter ? 2 * r : r;
    pic.lines.push_back({start, end});
    AddArrow(pic, onCurve, -u, style);
    if (diameter)
        AddArrow(pic, start, u, style);
    // The prefix belongs to the measured text, so it also goes where "<>" stands in typed text.
    const CString prefix = diameter ? CString(u"\u00D8") : CString(u"R");
    AddText(pic, diameter ? centre : Lerp(centre, onCurve, 0.5), std::atan2(u.y, u.x),
            TextOf(text, prefix + MeasuredLengthText(pic.measured, style)), text, style);
    return pic;
}

std::optional<CAngularDefinition> AngleOfRays(const CPoint2D& centre, const CPoint2D& first,
                                              const CPoint2D& second, const CPoint2D& arcPoint) {
    double r1 = Distance(centre, first), r2 = Distance(centre, second);
    if (!(r1 > 0) || !(r2 > 0) || arcPoint == centre)
        return std::nullopt;
    double start = AngleOf(centre, first), end = AngleOf(centre, second);
    // The sector runs counter-clockwise from first to second unless the arc point lies outside it.
    // With rays at 0 and 90 degrees, a point at 45 keeps them; one at 200 swaps them, giving 270
    // degrees from 90 round to 0. The distances must swap along, or the extension lines would
    // start at the wrong points.
    if (NormalizeAngle(AngleOf(centre, arcPoint) - start) > NormalizeAngle(end - start)) {
        std::swap(start, end);
        std::swap(r1, r2);
    }
    CAngularDefinition a;
    a.centre = centre;
    a.start = start;
    a.end = end;
    a.startNear = a.startFar = r1;
    a.endNear = a.endFar = r2;
    return a;
}

std::optional<CAngularDefinition> AngleOfLines(const CPoint2D& a1, const CPoint2D& a2,
                                               const CPoint2D& b1, const CPoint2D& b2,
                                               const CPoint2D& arcPoint) {
    const CPoint2D d1 = Unit(a2 - a1), d2 = Unit(b2 - b1);
    // The sine of the angle between the lines: zero when they are parallel or one has no length,
    // and then there is no vertex to divide out.
    const double turn = Cross(d1, d2);
    if (turn == 0 || !std::isfinite(turn))
        return std::nullopt;
    // The lines count as endless, so the vertex may lie outside both segments. For (0, 0)-(10, 0)
    // and (5, 5)-(5, 8) it is (5, 0).
    const CPoint2D vertex = a1 + d1 * (Cross(b1 - a1, d2) / turn);
    if (arcPoint == vertex)
        return std::nullopt;
    const double toPoint = AngleOf(vertex, arcPoint);
    struct Side {
        CPoint2D ray, p, q; // the ray and the ends of its line
    };
    const Side sides[4] = {{d1, a1, a2}, {-d1, a1, a2}, {d2, b1, b2}, {-d2, b1, b2}};
    // The sector from one ray counter-clockwise to the next ray of the other
    // line is less than half a turn; the four of them cover the plane.
    for (int i = 0; i < 4; ++i)
        for (int j = i < 2 ? 2 : 0, k = 0; k < 2; ++j, ++k) {
            const Side& from = sides[i];
            const Side& to = sides[j];
            if (!(Cross(from.ray, to.ray) > 0))
                continue;
            const double start = std::atan2(from.ray.y, from.ray.x);
            const double end = std::atan2(to.ray.y, to.ray.x);
            if (NormalizeAngle(toPoint - start) > NormalizeAngle(end - start))
                continue;
            CAngularDefinition a;
            a.centre = vertex;
            a.start = start;
            a.end = end;
            // Signed distances along the ray; a negative one lies behind the vertex. In the
            // example above the ray (1, 0) gets -5 and 5, the ray (0, 1) gets 5 and 8.
            const double s1 = Dot(from.p - vertex, from.ray), s2 = Dot(from.q - vertex, from.ray);
            const double e1 = Dot(to.p - vertex, to.ray), e2 = Dot(to.q - vertex, to.ray);
            a.startNear = std::min(s1, s2);
            a.startFar = std::max(s1, s2);
            a.endNear = std::min(e1, e2);
            a.endFar = std::max(e1, e2);
            return a;
        }
    return std::nullopt;
}

CAngularDefinition AngleOfArc(const CPoint2D& centre, double radius, double start, double end) {
    CAngularDefinition a;
    a.centre = centre;
    a.start = start;
    a.end = end;
    a.startNear = a.startFar = a.endNear = a.endFar = radius;
    return a;
}

namespace {

// Along the ray at angle, from what is measured on it to the arc of radius r.
void AddRadialExtension(CDimensionPicture& pic, const CPoint2D& centre, double angle, double near,
                        double far, double r, const CDimensionStyle& style) {
    const CPoint2D u = Direction(angle);
    // An arc radius between near and far already meets what is measured and needs no extension.
    // With near and far 10, offset 1 and overshoot 2, radius 15 draws from 11 to 17.
    if (r > far && r + style.Overshoot() > far + style.Offset())
        pic.lines.push_back(
            {centre + u * (far + style.Offset()), centre + u * (r + style.Overshoot())});
    else if (r < near) {
        // Inside, the line runs towards the centre but stops there: with the same numbers radius 5
        // draws from 9 to 3, and radius 1 from 9 to 0 instead of crossing to the other side.
        const double inner = std::max(r - style.Overshoot(), 0.0);
        if (near - style.Offset() > inner)
            pic.lines.push_back({centre + u * (near - style.Offset()), centre + u * inner});
    }
}

} // namespace

CDimensionPicture AngularDimension(const CAngularDefinition& angle, const CPoint2D& arcPoint,
                                   const CDimensionStyle& style, const CDimensionTextChoice& text) {
    CDimensionPicture pic;
    const CPoint2D c = angle.centre;
    const double r = Distance(c, arcPoint);
    // Normalizing lets the angle pass through zero: from 350 to 20 degrees is 30. Equal angles
    // give no sweep and so an empty picture.
    const double sweep = NormalizeAngle(angle.end - angle.start);
    if (!(r > 0) || !(sweep > 0))
        return pic;
    pic.measured = sweep * 180 / kPi;
    AddRadialExtension(pic, c, angle.start, angle.startNear, angle.startFar, r, style);
    AddRadialExtension(pic, c, angle.end, angle.endNear, angle.endFar, r, style);
    pic.arcs.push_back({c, r, angle.start, angle.start + sweep});
    // The angle an arrow's length takes up on the arc. Each body follows the chord from its tip to
    // the point that far along, so it stays close to the curve.
    const double step = style.ArrowSize() / r;
    const CPoint2D tip1 = c + Direction(angle.start) * r,
                   tip2 = c + Direction(angle.start + sweep) * r;
    AddArrow(pic, tip1, Unit(c + Direction(angle.start + step) * r - tip1), style);
    AddArrow(pic, tip2, Unit(c + Direction(angle.start + sweep - step) * r - tip2), style);
    const double middle = angle.start + sweep / 2;
    // The tangent at the middle of the arc; at the top, 90 degrees, this is 0 and the text reads
    // level.
    AddText(pic, c + Direction(middle) * r, middle - kPi / 2,
            TextOf(text, MeasuredAngleText(pic.measured, style)), text, style);
    return pic;
}

CDimensionPicture LeaderDimension(const std::vector<CPoint2D>& points, const CString& text,
                                  const CDimensionStyle& style) {
    CDimensionPicture pic;
    if (points.size() < 2)
        return pic;
    for (size_t i = 1; i < points.size(); ++i)
        pic.lines.push_back({points[i - 1], points[i]});
    AddArrow(pic, points[0], Unit(points[1] - points[0]), style);
    if (text.IsEmpty())
        return pic;
    const CPoint2D& last = points.back();
    // The last segment decides the side the text continues on; a vertical one counts as
    // rightwards.
    const bool rightwards = last.x >= points[points.size() - 2].x;
    CDimensionText t;
    t.height = style.TextHeight();
    t.align = rightwards ? CDimensionText::kLeft : CDimensionText::kRight;
    // Lowered by half the height to centre the text on the line's end: end (10, 5), gap 1 and
    // height 2 give (11, 4) rightwards and (9, 4) leftwards.
    t.at = last + CPoint2D(rightwards ? style.TextGap() : -style.TextGap(), -t.height / 2);
    t.text = text;
    pic.texts.push_back(t);
    return pic;
}
