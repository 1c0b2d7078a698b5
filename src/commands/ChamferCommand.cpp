// Chamfer: the corner of two lines bevelled, each cut back by its distance
// or the first by its distance and the bevel at an angle to it.
#include "commands/EditSupport.h"
#include "commands/ShapeCommands.h"
#include "commands/ShapeSupport.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/EntityCurves.h"
#include "geometry/Fillet.h"
#include "geometry/Geometry.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <cmath>

namespace {

// Kept while the program runs, as the next chamfer's defaults.
struct CChamferSettings {
    // Measured along the line picked first, in both ways of chamfering.
    double first = 0.0;
    // Used only while byAngle is false.
    double second = 0.0;
    bool byAngle = false;
    // In radians: 45 degrees until another is given.
    double angle = kPi / 4;
} g_chamfer;

// Writes out only when it returns true. The front piece is enough, as a line's path has just one.
bool LineOf(const CEntity& e, CCurve2D& out) {
    if (e.GetTypeCode() != kEntityLine)
        return false;
    CCurveChain chain;
    if (!EntityChain(e, chain))
        return false;
    out = chain.pieces.front().curve;
    return true;
}

// The distances, or the distance and the angle; false when cancelled.
bool AskChamfer(CCommandContext& context) {
    const CPoint2D base = context.Input().snappedPoint;
    // The answers go into a copy, stored only at the end, so cancelling at a later question leaves
    // the earlier settings whole.
    CChamferSettings s = g_chamfer;
    if (!AskDistance(context, base, IDS_CHAMFER_DISTANCE1, IDS_CHAMFER_DISTANCE_HELP, s.first))
        return false;
    CPoint2D p;
    // The angle is asked for as a point, so the saved one is offered as a point one unit from
    // base: with 45 degrees and base (10,10), about (10.71,10.71).
    const InputState state = context.Input().GetPoint(
        base, CPoint2D(base.x + std::cos(s.angle), base.y + std::sin(s.angle)), p,
        IDS_CHAMFER_ANGLE, IDS_CHAMFER_ANGLE_HELP, PromptShowsAngle | NoDragUpdates);
    if (state == Accepted) {
        s.byAngle = true;
        // Only the size of the angle is kept, not its sign.
        s.angle = std::fabs(AngleOf(base, p));
    } else if (state == DefaultTaken) {
        // The default answer does not take the saved angle: it turns to the second distance, and
        // the angle stays stored for a later prompt.
        s.byAngle = false;
        if (!AskDistance(context, base, IDS_CHAMFER_DISTANCE2, IDS_CHAMFER_DISTANCE_HELP, s.second))
            return false;
    } else {
        return false;
    }
    g_chamfer = s;
    return true;
}

} // namespace

// Each pass bevels one corner: two lines are picked, the result is worked out from the kept
// settings, and both are replaced. The document is untouched until the result is known to be good,
// so a refused corner just starts the next pass.
void RunChamferCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_CHAMFER);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    for (;;) {
        CPicked first;
        const InputState state = PickOneEntity(context, IDS_CHAMFER_FIRST, first.entity, first.at);
        // The default answer at the first pick opens the settings; the lines are then asked for
        // afresh.
        if (state == DefaultTaken) {
            if (!AskChamfer(context))
                return;
            continue;
        }
        if (state != Accepted)
            return;
        CCurve2D a, b;
        if (!LineOf(*first.entity, a)) {
            context.Tell(LoadString(IDS_CHAMFER_KINDS));
            continue;
        }
        context.Preview().FlipHighlight(*first.entity);
        CPicked second;
        const InputState next =
            PickOneEntity(context, IDS_CHAMFER_SECOND, second.entity, second.at);
        // A second flip undoes the first, so it must come before any way out of the pass, or the
        // line would stay highlighted.
        context.Preview().FlipHighlight(*first.entity);
        if (next != Accepted)
            return;
        if (second.entity == first.entity || !LineOf(*second.entity, b)) {
            context.Tell(LoadString(IDS_CHAMFER_KINDS));
            continue;
        }
        const CChamferSettings& s = g_chamfer;
        // The first distance belongs to the line picked first, so with distances 2 and 5 the order
        // of the picks matters. The picked points go along with the curves.
        const CChamferResult r =
            s.byAngle ? ChamferLinesByAngle(a, first.at, b, second.at, s.first, s.angle)
                      : ChamferLines(a, first.at, b, second.at, s.first, s.second);
        if (r.outcome != CornerOutcome::ok) {
            context.Tell(LoadString(r.outcome == CornerOutcome::parallel ? IDS_FILLET_PARALLEL
                                                                         : IDS_CHAMFER_TOO_LARGE));
            continue;
        }
        auto make = [](const CEntity& like, const CCurve2D& c) {
            return EntityFromChain(like, CCurveChain(c));
        };
        // A line cut back to nothing has equal ends and yields no entity, so replacing it simply
        // removes it.
        auto pieces = [&](const CEntity& like, const CCurve2D& c) {
            return c.a == c.b ? std::vector<CEntity*>{} : std::vector<CEntity*>{make(like, c)};
        };
        ReplaceEntity(*doc, second.entity, pieces(*second.entity, r.second));
        // Both the shortened line and the bevel are modelled on the first entity, so they are made
        // before it is replaced.
        std::vector<CEntity*> by = pieces(*first.entity, r.first);
        if (r.hasBevel)
            by.push_back(make(*first.entity, r.bevel));
        ReplaceEntity(*doc, first.entity, by);
        context.Preview().Repaint();
    }
}
