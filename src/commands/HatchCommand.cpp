/*
 * Fills areas with a pattern by building its entities into a numbered block with a reference.
 * RunHatchCommand takes either a point, round which AreaAround looks for a boundary, or, when the
 * default is taken, a selection whose closed entities ClosedLoop turns into loops. Both ways end
 * in AddHatch, which reads the pattern, scale and angle from the single CHatchOptions instance.
 * Picking points repeats until another state comes; the selection is filled once and ends the
 * command.
 */
#include "commands/CommandContext.h"
#include "commands/DrawCommands.h"
#include "commands/DrawSteps.h"
#include "commands/HatchOptions.h"
#include "commands/ModifySupport.h"
#include "drawing/dimension/DimensionEntities.h"
#include "drawing/model/EntityCurves.h"
#include "drawing/model/HatchBuilder.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/tables/AnonymousBlockName.h"
#include "drawing/tables/HatchPatternLibrary.h"
#include "drawing/tables/Layer.h"
#include "geometry/HatchRegion.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <algorithm>

CHatchOptions& CHatchOptions::Instance() {
    static CHatchOptions options;
    return options;
}

const std::vector<CHatchPattern>& CHatchOptions::Patterns() {
    // The flag is set before loading, so the library is tried once even if it yields nothing. The
    // list is never empty on return, which the call of front() in Pattern relies on.
    if (!m_loaded) {
        m_loaded = true;
        LoadHatchPatternLibrary(m_patterns);
        if (m_patterns.empty()) {
            CHatchPattern solid;
            solid.name = "SOLID";
            solid.description = "Solid fill";
            solid.solid = true;
            m_patterns.push_back(solid);
        }
    }
    return m_patterns;
}

const CHatchPattern& CHatchOptions::Pattern() {
    const std::vector<CHatchPattern>& all = Patterns();
    const CHatchPattern* p = FindHatchPattern(all, pattern);
    return p ? *p : all.front();
}

void CHatchOptions::SetPatterns(std::vector<CHatchPattern> patterns) {
    m_patterns = std::move(patterns);
    // An empty list clears the flag, so the next call of Patterns reads the library again.
    // References handed out earlier by Patterns or Pattern do not survive this call.
    m_loaded = !m_patterns.empty();
}

namespace {

// The curves of the entities a hatch can be bounded by: lines, arcs,
// circles, ellipses and polylines.
void AppendCurves(const CEntity& e, std::vector<CCurve2D>& out) {
    CCurveChain chain;
    if (!EntityChain(e, chain))
        return;
    for (const CChainPiece& piece : chain.pieces)
        out.push_back(piece.curve);
}

// A closed entity's outline as a loop: a circle, an ellipse, a closed
// polyline. False for any other.
bool ClosedLoop(const CEntity& e, CHatchLoop& loop) {
    CCurveChain chain;
    if (!EntityChain(e, chain) || chain.IsEmpty())
        return false;
    // A circle or full ellipse may come as one piece that is closed in itself, without the chain
    // being marked closed.
    const bool closed =
        chain.closed || (chain.pieces.size() == 1 && chain.pieces[0].curve.IsClosed());
    if (!closed)
        return false;
    loop.clear();
    for (const CChainPiece& piece : chain.pieces) {
        // The last point of each piece is dropped because the next piece starts there, and the
        // last piece ends where the first began. A square of four lines, each flattened to its two
        // ends, gives 4 points instead of 8.
        std::vector<CPoint2D> points = FlattenCurve(piece.curve);
        loop.insert(loop.end(), points.begin(), points.end() - 1);
    }
    // Fewer than three points enclose no area.
    return loop.size() >= 3;
}

// The area round p among the entities near it: the search grows from a
// tenth of the drawing until the area found lies inside what was searched
// (nothing further out can cut it) or the whole drawing was.
bool AreaAround(CKorvexCADDoc& doc, const CPoint2D& p, std::vector<CHatchLoop>& loops) {
    const CSpatialIndex& index = doc.GetSpatialIndex();
    const CBox2D bounds = index.GetFiniteBounds();
    if (bounds.IsEmpty())
        return false;
    // Half is the distance from p to each side of the searched square. For a drawing 100 by 50
    // with p in its middle it goes 10, 40, 160, and the last square covers the whole drawing.
    double half = std::max(bounds.Width(), bounds.Height()) / 10;
    // A drawing without extent would give 0, which stays 0 when multiplied by 4, so the search
    // would never grow. The negated test catches a NaN as well.
    if (!(half > 0))
        half = 1;
    for (;;) {
        const CBox2D searched(p.x - half, p.y - half, p.x + half, p.y + half);
        std::vector<CEntity*> found;
        index.FindDrawn(searched, found);
        std::vector<CCurve2D> curves;
        for (const CEntity* e : found)
            AppendCurves(*e, curves);
        const bool whole = searched.minX <= bounds.minX && searched.minY <= bounds.minY &&
                           searched.maxX >= bounds.maxX && searched.maxY >= bounds.maxY;
        if (FindAreaAround(curves, p, loops)) {
            CBox2D area;
            for (const CPoint2D& q : loops.front())
                area.Extend(q);
            // The comparisons are strict: an area that reaches the edge of the square is searched
            // again in a larger one, unless the whole drawing was covered.
            if (whole || (area.minX > searched.minX && area.minY > searched.minY &&
                          area.maxX < searched.maxX && area.maxY < searched.maxY))
                return true;
        }
        if (whole)
            return false;
        half *= 4;
    }
}

// The hatch of the loops in the chosen pattern, a block and its reference;
// false, said in a box, when the pattern would need too many lines.
bool AddHatch(CCommandContext& context, CKorvexCADDoc& doc, const std::vector<CHatchLoop>& loops,
              int& counter) {
    CHatchOptions& o = CHatchOptions::Instance();
    // A scaled and turned copy; the pattern in the library stays as it was read, so the next hatch
    // does not build on this scale.
    const CHatchPattern placed = o.Pattern().Placed(o.scale, o.angle);
    CLayer* layer0 = doc.m_layers.Find(CString(u"0"));
    CEntityList contents;
    const HatchResult result = BuildHatchEntities(loops, placed, layer0, contents);
    if (result == HatchResult::tooDense) {
        StopMessage(IDS_HATCH_TOO_DENSE);
        return false;
    }
    // Unlike the dense case, an empty result is not told to the user.
    if (result == HatchResult::empty)
        return false;
    AddCreatedEntity(context,
                     DefineNumberedBlock(doc, CString(kHatchBlockPrefix), contents, counter));
    return true;
}

} // namespace

void RunHatchCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_DRAW_HATCH);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    CHatchOptions& options = CHatchOptions::Instance();
    // Giving up in the dialog ends the command before a point is asked for; without a dialog set,
    // the current options are used as they are.
    if (options.ask && !options.ask(options))
        return;
    int counter = 1;
    for (;;) {
        CPoint2D p;
        const InputState state = context.Input().GetPoint(
            p, p, p, IDS_HATCH_POINT, IDS_HATCH_POINT_HELP, PromptShowsDefault | NoDragUpdates);
        // A point whose area is open, or whose hatch could not be built, does not end the command:
        // the user can tap again. The counter carries on from hatch to hatch.
        if (state == Accepted) {
            std::vector<CHatchLoop> loops;
            if (!AreaAround(*doc, p, loops))
                StopMessage(IDS_HATCH_OPEN);
            else
                AddHatch(context, *doc, loops, counter);
            continue;
        }
        if (state != DefaultTaken)
            return;
        // Closed entities picked one by one, filled together.
        if (context.Input().PickObjects(IDS_HATCH_SELECT) != DefaultTaken)
            return;
        std::vector<CHatchLoop> loops;
        for (const CEntity* e : context.Selection()) {
            CHatchLoop loop;
            // Entities that are not closed are left out without a message as long as at least one
            // other gives a loop.
            if (ClosedLoop(*e, loop))
                loops.push_back(std::move(loop));
        }
        // Noted before FinishOperation, so the message below does not depend on what that call
        // leaves of the selection. Picking nothing ends the command silently.
        const bool picked = !context.Selection().IsEmpty();
        FinishOperation(context);
        if (loops.empty()) {
            if (picked)
                StopMessage(IDS_HATCH_NOT_CLOSED);
            return;
        }
        AddHatch(context, *doc, loops, counter);
        return;
    }
}
