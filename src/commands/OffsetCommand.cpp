// Offset: a line, arc, circle, ellipse or polyline drawn again at a distance
// to the side picked, or through a point.
#include "commands/EditCommands.h"
#include "commands/EditSupport.h"
#include "commands/RubberBand.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/EntityCurves.h"
#include "drawing/model/LineEntity.h"
#include "geometry/CurveOffset.h"
#include "geometry/Geometry.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <cmath>
#include <memory>

namespace {
// How near the true offset an ellipse's arcs stay.
constexpr double kEllipseTolerance = 0.01;

// The offset of chain by d to the side (+1 left, -1 right), with like's
// properties; null when it cannot be made.
CEntity* OffsetOf(const CEntity& like, const CCurveChain& chain, double d, int side) {
    CCurveChain out;
    // A chain of one elliptical arc has its own routine, which works to a tolerance; lines,
    // circular arcs and longer chains go through OffsetChain. Both take a signed distance: 2 to
    // the right is passed as -2.
    const bool ellipse = chain.pieces.size() == 1 && chain.pieces[0].curve.IsArc() &&
                         !chain.pieces[0].curve.IsCircular();
    const bool made = ellipse
                          ? OffsetEllipse(chain.pieces[0].curve, side * d, kEllipseTolerance, out)
                          : OffsetChain(chain, side * d, out);
    return made ? EntityFromChain(like, out) : nullptr;
}

enum class Mode { distance, through };

// Asks for the distance: typed, or between two points tapped; "<Through>"
// gives the through mode. False when the command ends.
bool AskDistance(CCommandContext& context, Mode& mode, double& d) {
    CPointInput& input = context.Input();
    for (;;) {
        CPoint2D p;
        // The distance is asked as a point measured from the origin, so a typed answer that gives
        // the point (3,4) means 5. A tapped point is instead the first of two, and the origin
        // plays no part.
        const CPoint2D origin(0, 0);
        const InputState state =
            input.GetPoint(origin, origin, p, IDS_OFFSET_DISTANCE, IDS_OFFSET_DISTANCE_HELP,
                           PromptShowsDistance | NoDragUpdates);
        if (state == DefaultTaken) {
            // Leaves d alone; in the through mode the distance is measured from the point picked
            // for each entity.
            mode = Mode::through;
            return true;
        }
        if (state != Accepted)
            return false;
        if (input.lastAnswerTyped) {
            d = Distance(origin, p);
        } else {
            // Kept aside because p is overwritten by the second point.
            const CPoint2D first = p;
            CRubberBand band([&](const CPoint2D& at) {
                CLineEntity line(context.Document()->m_settings, first, at);
                context.Preview().DrawXor(line);
            });
            InputState second;
            do {
                second = input.GetPoint(first, first, p, IDS_OFFSET_SECOND, IDS_OFFSET_SECOND_HELP,
                                        NoDefault | PromptShowsDistance);
                band.Update(second, p);
            } while (second == PenDown || second == Outside);
            if (second != Accepted)
                return false;
            d = Distance(first, p);
        }
        // Two taps on one spot give 0, which has no use as an offset; the question then starts
        // over from the first point.
        if (d > 0) {
            mode = Mode::distance;
            return true;
        }
        context.Tell(LoadString(IDS_OFFSET_ZERO));
    }
}
} // namespace

void RunOffsetCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_OFFSET);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    Mode mode = Mode::distance;
    double distance = 0;
    if (!AskDistance(context, mode, distance))
        return;
    for (;;) {
        CEntity* target = nullptr;
        CPoint2D at;
        if (PickOneEntity(context, IDS_OFFSET_PICK, target, at) != Accepted)
            return;
        CCurveChain chain;
        // An entity that has no chain is refused before a side is asked, and another can be
        // picked.
        if (!EntityChain(*target, chain)) {
            context.Tell(LoadString(IDS_OFFSET_CANNOT));
            continue;
        }
        // The side (and in the through mode the distance) the point gives.
        auto offsetAt = [&](const CPoint2D& p) -> CEntity* {
            // The result is null both for a point on the curve, where no side can be told, and for
            // an offset that cannot be made. Otherwise the caller owns the new entity: the preview
            // deletes it after drawing, and the accepted one goes to AddCreatedEntity.
            const int side = SideOf(chain, p);
            if (side == 0)
                return nullptr;
            const double d = mode == Mode::through
                                 ? Distance(chain.PointAt(chain.NearestParameter(p)), p)
                                 : distance;
            return OffsetOf(*target, chain, d, side);
        };
        const bool through = mode == Mode::through;
        CRubberBand band([&](const CPoint2D& p) {
            if (std::unique_ptr<CEntity> shown{offsetAt(p)})
                context.Preview().DrawXor(*shown);
        });
        for (bool asking = true; asking;) {
            CPoint2D p;
            const InputState state = context.Input().GetPoint(
                at, at, p, through ? IDS_OFFSET_THROUGH : IDS_OFFSET_SIDE,
                through ? IDS_OFFSET_THROUGH_HELP : IDS_OFFSET_SIDE_HELP, NoDefault);
            band.Update(state, p);
            if (state == PenDown || state == Outside)
                continue;
            if (state != Accepted)
                return;
            // Tested ahead of offsetAt so that a point on the curve gets its own message and is
            // asked again for the same entity. After this test, a null result can only mean that
            // the offset could not be made.
            if (SideOf(chain, p) == 0) {
                context.Tell(LoadString(IDS_OFFSET_ON_IT));
                continue;
            }
            // The preview has to be off the screen before the real entity is added.
            band.Erase();
            if (CEntity* made = offsetAt(p))
                AddCreatedEntity(context, made);
            else
                context.Tell(LoadString(IDS_OFFSET_TOO_FAR));
            // Done with this entity even when the offset failed; the outer loop asks for the next
            // one, with the same mode and distance.
            asking = false;
        }
    }
}
