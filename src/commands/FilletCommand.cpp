// Fillet: the corner of two lines or circular arcs, or of a polyline's
// neighbouring segments, rounded with the radius asked for (0: a sharp
// corner).
#include "commands/EditSupport.h"
#include "commands/ShapeCommands.h"
#include "commands/ShapeSupport.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/EntityCurves.h"
#include "geometry/Fillet.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <cmath>
#include <memory>

namespace {

// Kept while the program runs, as the next fillet's default.
double g_radius = 0.0;

bool IsPolyline(const CEntity& e) {
    return e.GetTypeCode() == kEntityPolyline;
}

// A line or a circular arc, as the one curve it is.
bool SingleCurve(const CEntity& e, CCurve2D& out) {
    // Even a polyline of one piece is turned away, as polylines are filleted within themselves by
    // FilletCorner and FilletWholePolyline.
    if (IsPolyline(e))
        return false;
    CCurveChain chain;
    if (!EntityChain(e, chain) || chain.pieces.size() != 1 || chain.closed)
        return false;
    out = chain.pieces.front().curve;
    // An elliptical arc is also a single open piece, but fails this test.
    return out.IsSegment() || out.IsCircular();
}

// Only a segment whose ends are exactly equal counts; an arc is never taken as collapsed.
bool Collapsed(const CCurve2D& c) {
    return c.IsSegment() && c.a == c.b;
}

unsigned RefusalOf(CornerOutcome o) {
    switch (o) {
    case CornerOutcome::tooLarge:
        return IDS_FILLET_TOO_LARGE;
    case CornerOutcome::noCorner:
        return IDS_FILLET_NO_CORNER;
    case CornerOutcome::parallel:
        return IDS_FILLET_PARALLEL;
    default:
        return IDS_FILLET_KINDS;
    }
}

CEntity* FromCurve(const CEntity& like, const CCurve2D& c) {
    return EntityFromChain(like, CCurveChain(c));
}

// Fillets two separate entities. They must differ, which RunFilletCommand checks, because the
// second is replaced while the first is still needed. All refusals come before the first change to
// the document.
bool FilletTwo(CCommandContext& context, CKorvexCADDoc& doc, const CPicked& p1, const CPicked& p2) {
    CCurve2D c1, c2;
    if (!SingleCurve(*p1.entity, c1) || !SingleCurve(*p2.entity, c2)) {
        context.Tell(LoadString(IDS_FILLET_KINDS));
        return false;
    }
    const CFilletResult r = FilletCurves(c1, p1.at, c2, p2.at, g_radius);
    if (r.outcome != CornerOutcome::ok) {
        context.Tell(LoadString(RefusalOf(r.outcome)));
        return false;
    }
    // Made while the first entity is still in the document, since the arc is modelled on it.
    CEntity* arc = r.hasArc ? FromCurve(*p1.entity, r.arc) : nullptr;
    CEntity* first = p1.entity;
    // A curve that shrank to a point is replaced by an empty list, so its entity goes and nothing
    // takes its place.
    ReplaceEntity(doc, p2.entity,
                  Collapsed(r.second) ? std::vector<CEntity*>{}
                                      : std::vector<CEntity*>{FromCurve(*p2.entity, r.second)});
    std::vector<CEntity*> by;
    if (!Collapsed(r.first))
        by.push_back(FromCurve(*first, r.first));
    if (arc)
        by.push_back(arc);
    // What is left of the first curve and the arc together take the first entity's place.
    ReplaceEntity(doc, first, by);
    return true;
}

// The arc joins the widths on both sides of the corner: between a piece that ends 2 wide and one
// that starts 5 wide, it goes from 2 to 5.
CChainPiece ArcPiece(const CCurve2D& arc, const CChainPiece& before, const CChainPiece& after) {
    return {arc, before.endWidth, after.startWidth};
}

// The pieces as they are, without the ones that shrank to a point.
void DropCollapsed(CCurveChain& chain) {
    std::vector<CChainPiece> kept;
    for (const CChainPiece& p : chain.pieces)
        if (!Collapsed(p.curve))
            kept.push_back(p);
    chain.pieces = kept;
}

// Rounds one corner of a polyline, the one between the two pieces tapped. Both picks hold the same
// entity, so only p1's is read.
bool FilletCorner(CCommandContext& context, CKorvexCADDoc& doc, const CPicked& p1,
                  const CPicked& p2) {
    CCurveChain chain;
    if (!EntityChain(*p1.entity, chain))
        return false;
    const int n = static_cast<int>(chain.pieces.size());
    auto pieceOf = [&](const CPoint2D& p) {
        // The whole part of a chain parameter is the piece's index: 2.4 lies on piece 2. The very
        // end of the chain gives n, which is brought back to the last piece.
        return std::min(static_cast<int>(std::floor(chain.NearestParameter(p))), n - 1);
    };
    int i = pieceOf(p1.at), j = pieceOf(p2.at);
    CPoint2D at1 = p1.at, at2 = p2.at;
    // The corner after piece i, before piece j.
    if (j == i - 1 || (chain.closed && i == 0 && j == n - 1)) {
        // Puts the piece before the corner first, whatever the order of the taps, and each tap
        // moves with its piece. On a closed chain of four, taps on pieces 0 and 3 become i = 3 and
        // j = 0.
        std::swap(i, j);
        std::swap(at1, at2);
    }
    // Two taps on one piece, or on pieces that do not meet, have no corner to round.
    if (!(j == i + 1 || (chain.closed && i == n - 1 && j == 0))) {
        context.Tell(LoadString(IDS_FILLET_SAME));
        return false;
    }
    // a and b refer into chain.pieces, and the insertion below can move its storage. They must not
    // be used after it, which is why the arc piece is built beforehand.
    CChainPiece& a = chain.pieces[static_cast<std::size_t>(i)];
    CChainPiece& b = chain.pieces[static_cast<std::size_t>(j)];
    const CFilletResult r = FilletCurves(a.curve, at1, b.curve, at2, g_radius);
    if (r.outcome != CornerOutcome::ok) {
        context.Tell(LoadString(RefusalOf(r.outcome)));
        return false;
    }
    a.curve = r.first;
    b.curve = r.second;
    if (r.hasArc) {
        const CChainPiece arc = ArcPiece(r.arc, a, b);
        // At the closing corner i is n - 1, so the arc goes to the end of the list, ahead of the
        // step back to piece 0.
        chain.pieces.insert(chain.pieces.begin() + i + 1, arc);
    }
    DropCollapsed(chain);
    ReplaceEntity(doc, p1.entity, {EntityFromChain(*p1.entity, chain)});
    return true;
}

bool FilletWholePolyline(CCommandContext& context, CKorvexCADDoc& doc, CEntity* poly) {
    CCurveChain chain;
    if (!EntityChain(*poly, chain))
        return false;
    std::vector<CCurve2D> curves;
    for (const CChainPiece& p : chain.pieces)
        curves.push_back(p.curve);
    const CPathFillet r = FilletPathCorners(curves, chain.closed, g_radius);
    // Told before the test below, so the user sees the counts even when no corner could be rounded
    // and the polyline stays as it was.
    context.Tell(CString::Formatted(LoadString(IDS_FILLET_CORNERS), r.roundedCount, r.tooShort));
    if (r.roundedCount == 0)
        return false;
    CCurveChain rounded;
    rounded.closed = chain.closed;
    const std::size_t n = chain.pieces.size();
    // Arc k belongs after piece k. The modulo gives the closing corner its second neighbour: with
    // four pieces, arc 3 lies between pieces 3 and 0. Widths come from the old chain, which this
    // loop leaves alone.
    for (std::size_t k = 0; k < n; ++k) {
        CChainPiece piece = chain.pieces[k];
        piece.curve = r.pieces[k];
        rounded.pieces.push_back(piece);
        if (r.rounded[k])
            rounded.pieces.push_back(ArcPiece(r.arcs[k], piece, chain.pieces[(k + 1) % n]));
    }
    DropCollapsed(rounded);
    ReplaceEntity(doc, poly, {EntityFromChain(*poly, rounded)});
    return true;
}

} // namespace

void RunFilletCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_FILLET);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    // Goes round until a request is ended, so several corners can be filleted in one run.
    for (;;) {
        CPicked first;
        const InputState state = PickOneEntity(context, IDS_FILLET_FIRST, first.entity, first.at);
        if (state == DefaultTaken) {
            // A copy is edited, so g_radius keeps its value when the question is cancelled, which
            // also ends the command. After an accepted radius the first object is asked for again.
            double r = g_radius;
            if (!AskDistance(context, context.Input().snappedPoint, IDS_FILLET_RADIUS,
                             IDS_FILLET_RADIUS_HELP, r))
                return;
            g_radius = r;
            continue;
        }
        if (state != Accepted)
            return;
        const bool polyline = IsPolyline(*first.entity);
        CCurve2D curve;
        // Checked here so that an unsuitable first object is refused before the second is asked
        // for. The curve itself is not used; FilletTwo works it out again.
        if (!polyline && !SingleCurve(*first.entity, curve)) {
            context.Tell(LoadString(IDS_FILLET_KINDS));
            continue;
        }
        // The first stays highlighted while the second is asked.
        context.Preview().FlipHighlight(*first.entity);
        CPicked second;
        const InputState next =
            PickOneEntity(context, polyline ? IDS_FILLET_SECOND_POLYLINE : IDS_FILLET_SECOND,
                          second.entity, second.at);
        // Flipped back before any branch below runs, because a fillet may replace the entity and
        // leave this pointer stale.
        context.Preview().FlipHighlight(*first.entity);
        bool done = false;
        if (next == DefaultTaken && polyline)
            done = FilletWholePolyline(context, *doc, first.entity);
        else if (next != Accepted)
            return;
        else if (second.entity == first.entity && polyline)
            done = FilletCorner(context, *doc, first, second);
        else if (second.entity == first.entity || polyline || IsPolyline(*second.entity))
            context.Tell(LoadString(IDS_FILLET_SAME));
        else
            done = FilletTwo(context, *doc, first, second);
        // A refusal has changed nothing in the drawing, so only a finished fillet repaints.
        if (done)
            context.Preview().Repaint();
    }
}
