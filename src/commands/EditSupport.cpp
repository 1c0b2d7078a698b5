/*
 * Supplies what the editing commands share: picking one entity with a highlight, collecting edges,
 * and trimming or extending an entity at a tap. TrimAt and ExtendAt turn the target into a curve
 * chain, get the curves near it from CEdgeSet, work out the new chain and pass it to
 * ReshapeEntity, which changes the document. CEdgeSet keeps plain entity pointers from one tap to
 * the next, so TrimAt tells it when a target gave way to a new entity.
 */
#include "commands/EditSupport.h"

#include "display/PointInput.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/EntityCurves.h"
#include "drawing/model/InsertEntity.h"
#include "drawing/model/SolidEntity.h"
#include "geometry/ChainEdit.h"
#include "geometry/CurveIntersection.h"
#include "geometry/Geometry.h"

#include <algorithm>
#include <cmath>
#include <memory>

CPickCandidate::CPickCandidate(CCommandContext& context) : m_context(context) {
    m_radius = context.Input().PickRadius();
}

CEntity* CPickCandidate::Under(const CPoint2D& p) const {
    CPoint2D nearest;
    CKorvexCADDoc* doc = m_context.Document();
    return doc ? doc->PickEntity(p, nearest, m_radius) : nullptr;
}

// FlipHighlight toggles, so each entity must be flipped once on entry and once on leaving. The
// early return keeps a pen resting on one entity from switching its highlight off. Moving from A
// to B flips B, then A; moving from A to empty space flips A alone.
void CPickCandidate::Follow(const CPoint2D& p) {
    CEntity* under = Under(p);
    if (under == m_lit)
        return;
    if (under)
        m_context.Preview().FlipHighlight(*under);
    if (m_lit)
        m_context.Preview().FlipHighlight(*m_lit);
    m_lit = under;
}

// Setting m_lit to null makes a second call harmless, which matters because the destructor calls
// this again.
void CPickCandidate::Clear() {
    if (m_lit)
        m_context.Preview().FlipHighlight(*m_lit);
    m_lit = nullptr;
}

InputState PickOneEntity(CCommandContext& context, unsigned prompt, CEntity*& picked,
                         CPoint2D& at) {
    // The destructor puts the cursor radius back to 0 on every way out of the loop.
    struct Radius {
        CPointInput& input;
        ~Radius() { input.cursorRadius = 0; }
    } radius{context.Input()};
    context.Input().cursorRadius = kPickRadiusPixels;
    CPickCandidate candidate(context);
    for (;;) {
        CPoint2D p;
        const InputState state = context.Input().GetPoint(p, p, p, prompt, 0, NoDialog);
        if (state == PenDown) {
            candidate.Follow(p);
        } else if (state == Outside) {
            candidate.Clear();
        } else if (state == Accepted) {
            // The highlight goes before the entity is handed out, since the caller may change or
            // replace it. The entity is then looked up again at the tap itself, which need not be
            // where the pen last moved.
            candidate.Clear();
            if (CEntity* under = candidate.Under(p)) {
                picked = under;
                at = p;
                return Accepted;
            }
        } else {
            return state;
        }
    }
}

bool CEdgeSet::Choose(CCommandContext& context, unsigned prompt) {
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return false;
    if (context.Selection().IsEmpty()) {
        const InputState state = context.Input().PickObjects(prompt);
        // Both answers end the picking normally. With nothing picked, m_chosen stays empty, which
        // CurvesNear and All take to mean every entity.
        if (state != DefaultTaken && state != Enter)
            return false;
    }
    m_chosen.clear();
    for (CEntity* e : context.Selection())
        m_chosen.push_back(e);
    // The edges are kept here: the selection would hold an entity trimmed
    // into another kind.
    doc->ClearSelection();
    context.Preview().Repaint();
    return true;
}

void CEdgeSet::CurvesNear(const CKorvexCADDoc& doc, const CBox2D& box, const CEntity* skip,
                          std::vector<CCurve2D>& out) const {
    out.clear();
    std::vector<CEntity*> near;
    if (m_chosen.empty())
        doc.GetSpatialIndex().FindDrawn(box, near);
    else
        for (CEntity* e : m_chosen)
            if (e->GetExtents().Intersects(box))
                near.push_back(e);
    // skip is the entity being edited, which must not act as its own edge.
    for (const CEntity* e : near)
        if (e != skip && e->IsDrawable())
            EdgeCurves(*e, out);
}

// Compares addresses without reading old, which has already been taken out of the document by
// then. An empty set stays empty and so still means every entity.
void CEdgeSet::Replace(const CEntity* old, CEntity* now) {
    std::replace(m_chosen.begin(), m_chosen.end(), const_cast<CEntity*>(old), now);
}

void EdgeCurves(const CEntity& e, std::vector<CCurve2D>& out) {
    CCurveChain chain;
    if (EntityChain(e, chain)) {
        for (const CChainPiece& p : chain.pieces)
            out.push_back(p.curve);
    } else if (const CSolidEntity* solid = e.AsSolid()) {
        const CPoint2D* c = solid->corners;
        // The corners go round the outline; a triangle repeats one.
        const CPoint2D ring[4] = {c[0], c[1], c[2], c[3]};
        // Side i runs from corner i to the next, the last one back to corner 0. With corners A, B,
        // C, C the side from C to C is skipped and three segments remain.
        for (int i = 0; i < 4; ++i)
            if (ring[i] != ring[(i + 1) % 4])
                out.push_back(CCurve2D::Segment(ring[i], ring[(i + 1) % 4]));
    } else if (const CInsertEntity* insert = e.AsInsert()) {
        // The recursion also reaches the parts of references nested in this one.
        for (const CEntity* part : insert->entities)
            if (part->IsDrawable())
                EdgeCurves(*part, out);
    }
}

CEntity* ReshapeEntity(CKorvexCADDoc& doc, CEntity* target, const CCurveChain& chain) {
    std::unique_ptr<CEntity> made(EntityFromChain(*target, chain));
    if (!made)
        return target;
    // The same kind is changed in place, so pointers to target stay valid. The selected flag is
    // set on made first so that copying from it cannot alter target's selection.
    if (made->GetTypeCode() == target->GetTypeCode()) {
        made->selected = target->selected;
        doc.ChangeEntity(target, [&](CEntity& e) { e.CopyFrom(*made); });
        return target;
    }
    // Another kind takes the old one's place in the drawing order.
    POSITION pos = doc.FindEntity(target);
    // The following position is taken before the removal, as pos cannot be advanced afterwards. It
    // is null when target was the last entity.
    POSITION next = pos;
    doc.GetEntities().GetNext(next);
    doc.RemoveEntityAt(pos);
    CEntity* now = made.release();
    doc.InsertEntityBefore(next, now);
    return now;
}

namespace {
// Widens a box slightly so that edges that only touch it are not lost to rounding, and a level
// line's flat box gets some height. A box 99 wide and 10 high grows by 1e-9 * (1 + 99) = 1e-7.
CBox2D Around(const CBox2D& box) {
    const double margin = 1e-9 * (1 + std::max(box.Width(), box.Height()));
    return box.Inflated(margin);
}
} // namespace

EditOutcome TrimAt(CKorvexCADDoc& doc, CEdgeSet& edges, CEntity* target, const CPoint2D& at) {
    CCurveChain chain;
    if (!EntityChain(*target, chain))
        return EditOutcome::cannot;
    std::vector<CCurve2D> curves;
    edges.CurvesNear(doc, Around(chain.Extents()), target, curves);
    // Cuts and the tap are both parameters along the chain. A line cut at 0.3 and 0.7 and tapped
    // at 0.5 keeps 0 to 0.3 and 0.7 to 1.
    std::vector<double> cuts;
    for (const CCurve2D& c : curves)
        for (double s : ChainCrossings(chain, c))
            cuts.push_back(s);
    std::vector<CCurveChain> kept;
    if (!TrimChain(chain, cuts, chain.NearestParameter(at), kept) || kept.empty())
        return EditOutcome::nothing;
    // The second part is made while the first still has the old shape.
    std::unique_ptr<CEntity> second(kept.size() > 1 ? EntityFromChain(*target, kept[1]) : nullptr);
    // The first part takes target's place in the drawing order; a second part goes to the end of
    // it.
    CEntity* now = ReshapeEntity(doc, target, kept[0]);
    if (now != target)
        edges.Replace(target, now);
    if (second)
        doc.AppendEntity(second.release());
    return EditOutcome::done;
}

namespace {
// Where the carrier of the end piece can reach inside area: the ray past a
// segment's end, an arc's whole circle or ellipse.
CBox2D Reach(const CCurve2D& c, bool atEnd, const CBox2D& area) {
    if (c.IsArc()) {
        CCurve2D whole = c;
        whole.t1 = whole.t0 + kTwoPi;
        return whole.Extents();
    }
    const CPoint2D from = atEnd ? c.b : c.a, d = atEnd ? c.b - c.a : c.a - c.b;
    CBox2D box;
    box.Extend(from);
    // The ray leaves the area at the smallest positive step to one of its sides.
    double far = 0;
    // Keeps the largest finite positive step, so the box may reach beyond the area but does not
    // stop short of its border. From (2, 2) along (1, 0.5) in an area from 0 to 10 the steps are
    // -2, 8, -4 and 16, and 16 is kept. A ray parallel to an axis divides by zero, and isfinite
    // drops those steps.
    for (double t : {(area.minX - from.x) / d.x, (area.maxX - from.x) / d.x,
                     (area.minY - from.y) / d.y, (area.maxY - from.y) / d.y})
        if (std::isfinite(t) && t > far)
            far = t;
    box.Extend(from + d * far);
    return box;
}
} // namespace

EditOutcome ExtendAt(CKorvexCADDoc& doc, CEdgeSet& edges, CEntity* target, const CPoint2D& at) {
    CCurveChain chain;
    if (!EntityChain(*target, chain) || chain.closed)
        return EditOutcome::cannot;
    // The tap's half of the chain decides the end: on four pieces the span is 4, so a tap at 2.6
    // extends the last piece.
    const bool atEnd = chain.NearestParameter(at) > chain.Span() / 2;
    CChainPiece& piece = atEnd ? chain.pieces.back() : chain.pieces.front();
    std::vector<CCurve2D> curves;
    // The working area is widened to hold the target, so that the ray in Reach starts inside it
    // even for an entity drawn outside.
    CBox2D area = doc.GetWorkingArea();
    area.Extend(chain.Extents());
    edges.CurvesNear(doc, Around(Reach(piece.curve, atEnd, area)), target, curves);
    std::vector<double> us;
    for (const CCurve2D& c : curves)
        for (const CCurveCrossing& x : IntersectCurves(piece.curve, c, true, false))
            us.push_back(x.ua);
    double grown = 0;
    if (!ExtensionParameter(piece.curve, atEnd, us, grown))
        return EditOutcome::nothing;
    // piece refers into chain, so this changes the chain that ReshapeEntity gets. On a segment, a
    // grown of 1.5 at the end makes it half as long again, while the other end stays put.
    piece.curve = atEnd ? piece.curve.Sub(0, grown) : piece.curve.Sub(grown, 1);
    ReshapeEntity(doc, target, chain);
    return EditOutcome::done;
}
