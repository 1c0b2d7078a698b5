#pragma once

#include "commands/CommandContext.h"
#include "display/InputState.h"
#include "geometry/Box2D.h"
#include "geometry/Curve2D.h"
#include "geometry/CurveChain.h"

#include <vector>

class CEntity;
class CKorvexCADDoc;

// The entity under the pen shown highlighted while a command waits for a
// tap on one.
class CPickCandidate {
public:
    explicit CPickCandidate(CCommandContext& context);
    CPickCandidate(const CPickCandidate&) = delete;
    CPickCandidate& operator=(const CPickCandidate&) = delete;
    ~CPickCandidate() { Clear(); }

    CEntity* Under(const CPoint2D& p) const;
    void Follow(const CPoint2D& p);
    void Clear();

private:
    CCommandContext& m_context;
    double m_radius = 0;
    CEntity* m_lit = nullptr;
};

// Asks with prompt (its default "<done>") until an entity is tapped, which
// comes back in picked with the tap in at; a tap on nothing asks again.
// Returns Accepted then, otherwise what ended the request.
InputState PickOneEntity(CCommandContext& context, unsigned prompt, CEntity*& picked, CPoint2D& at);

// The edges Trim cuts at and Extend grows to: the entities chosen, or every
// drawable entity when none were.
class CEdgeSet {
public:
    // Entities selected before the command are the edges; otherwise they are
    // picked with prompt, and "<all>" with nothing picked means every one.
    // False when the user cancelled.
    bool Choose(CCommandContext& context, unsigned prompt);
    // The curves of the edges whose boxes meet box, skip's left out.
    void CurvesNear(const CKorvexCADDoc& doc, const CBox2D& box, const CEntity* skip,
                    std::vector<CCurve2D>& out) const;
    // An edge was replaced by an entity of another kind.
    void Replace(const CEntity* old, CEntity* now);
    bool All() const { return m_chosen.empty(); }
    void SetChosen(std::vector<CEntity*> chosen) { m_chosen = std::move(chosen); }

private:
    std::vector<CEntity*> m_chosen;
};

// The curves along which an entity cuts others: its path, a solid's edges,
// the parts of a block reference.
void EdgeCurves(const CEntity& e, std::vector<CCurve2D>& out);

// Gives target the shape of chain as one entity of its own kind, in place, or
// as a new entity of the kind the shape is (a circle cut open is an arc) in
// target's place in the drawing order; returns the entity that now stands
// there.
CEntity* ReshapeEntity(CKorvexCADDoc& doc, CEntity* target, const CCurveChain& chain);

// What a trim or an extend at one pick did.
enum class EditOutcome { done, nothing, cannot };

// Trims target (a line, arc, circle, ellipse or polyline) at the tap at:
// the part between the crossings with the edges nearest the tap goes.
EditOutcome TrimAt(CKorvexCADDoc& doc, CEdgeSet& edges, CEntity* target, const CPoint2D& at);
// Extends the end of target nearest the tap to the nearest edge ahead.
EditOutcome ExtendAt(CKorvexCADDoc& doc, CEdgeSet& edges, CEntity* target, const CPoint2D& at);
