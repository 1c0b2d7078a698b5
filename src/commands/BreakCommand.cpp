// Break: an object's path cut at a point, or the stretch between two points
// taken out; a circle or an ellipse so broken becomes an arc.
#include "commands/DrawSteps.h"
#include "commands/EditSupport.h"
#include "commands/RubberBand.h"
#include "commands/ShapeCommands.h"
#include "commands/ShapeSupport.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/EntityCurves.h"
#include "drawing/model/LineEntity.h"
#include "geometry/ChainBreak.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

namespace {
// Sorts by type before asking for the path, so other kinds are refused even if they have one. The
// chain is to be used only when this returns true.
bool Breakable(const CEntity& e, CCurveChain& chain) {
    switch (e.GetTypeCode()) {
    case kEntityLine:
    case kEntityArc:
    case kEntityEllipse:
    case kEntityEllipticalArc:
    case kEntityPolyline:
        return EntityChain(e, chain);
    default:
        return false;
    }
}
} // namespace

// Breaks one object per pass until a prompt is left. The document is changed only by ReplaceEntity
// at the end of a pass, so leaving earlier, or a break that is refused, keeps the object as it
// was.
void RunBreakCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_BREAK);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    for (;;) {
        CPicked picked;
        if (PickOneEntity(context, IDS_BREAK_SELECT, picked.entity, picked.at) != Accepted)
            return;
        CCurveChain chain;
        if (!Breakable(*picked.entity, chain)) {
            context.Tell(LoadString(IDS_BREAK_KINDS));
            continue;
        }
        // The pick is the first break point, on the path.
        const CPoint2D first = chain.PointAt(chain.NearestParameter(picked.at));
        CPoint2D second;
        InputState state;
        {
            // The band lives only in this block, so it is gone before the object is replaced and
            // the view repainted.
            CRubberBand band([&](const CPoint2D& at) {
                CLineEntity line(doc->m_settings, first, at);
                context.Preview().DrawXor(line);
            });
            state = TrackPoint(context.Input(), band, first, first, second, IDS_BREAK_SECOND,
                               IDS_BREAK_SECOND_HELP, 0);
        }
        // The default answer uses the first point twice: the path is cut there and no stretch is
        // taken out.
        if (state == DefaultTaken)
            second = first;
        else if (state != Accepted)
            return;
        // The second point may lie off the path; its nearest place on the path counts. Both become
        // parameters along the same chain, so they can be compared.
        const double s0 = chain.NearestParameter(first), s1 = chain.NearestParameter(second);
        // One cut leaves a closed path in one piece, so two different places are needed.
        if (chain.closed && s0 == s1) {
            context.Tell(LoadString(IDS_BREAK_CLOSED_AT_ONE_POINT));
            continue;
        }
        std::vector<CCurveChain> kept;
        // On false the object stays, and the user is asked to pick again.
        if (!BreakChain(chain, s0, s1, kept)) {
            context.Tell(LoadString(IDS_BREAK_NOTHING));
            continue;
        }
        // The pieces are modelled on the picked entity, so all of them must be made before
        // ReplaceEntity takes it out; picked.entity is not to be used after that.
        std::vector<CEntity*> pieces;
        for (const CCurveChain& k : kept)
            pieces.push_back(EntityFromChain(*picked.entity, k));
        ReplaceEntity(*doc, picked.entity, pieces);
        context.Preview().Repaint();
    }
}
