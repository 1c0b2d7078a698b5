// Match Properties: the layer, colour, linetype and lineweight of a source
// entity (or of the drawing's current properties) onto tapped targets.
#include "commands/ModifyCommands.h"
#include "commands/ModifySupport.h"
#include "display/InputState.h"
#include "display/PointInput.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/text/TextEntity.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

namespace {
// The entity under the pen shown highlighted, as while picking objects.
class CCandidate {
public:
    CCandidate(CCommandContext& context, CKorvexCADDoc& doc) : m_context(context), m_doc(doc) {
        // The radius is read once, so one candidate picks with the same radius for as long as it
        // lives.
        m_radius = context.Input().PickRadius();
    }
    CCandidate(const CCandidate&) = delete;
    CCandidate& operator=(const CCandidate&) = delete;
    ~CCandidate() { Clear(); }

    CEntity* Under(const CPoint2D& p) {
        CPoint2D nearest;
        return m_doc.PickEntity(p, nearest, m_radius);
    }
    void Follow(const CPoint2D& p) {
        CEntity* under = Under(p);
        // The highlight is a toggle: a second flip undoes the first. A pen move that stays on the
        // same entity, or stays over empty space, must therefore change nothing, or the highlight
        // would blink with each move.
        if (under == m_lit)
            return;
        if (under)
            Flip(under);
        if (m_lit)
            Flip(m_lit);
        m_lit = under;
    }
    void Clear() {
        if (m_lit)
            Flip(m_lit);
        m_lit = nullptr;
    }
    // The tapped entity's highlight flashes and goes.
    void Flash(CEntity* e) {
        // An entity that is already lit must not be flipped again, since that would put it out
        // here and Clear would then light it for good.
        if (e != m_lit)
            Flip(e);
        m_lit = e;
        Clear();
    }

private:
    void Flip(CEntity* e) { m_context.Preview().FlipHighlight(*e); }

    CCommandContext& m_context;
    CKorvexCADDoc& m_doc;
    double m_radius = 0;
    CEntity* m_lit = nullptr;
};

// Makes the source's properties the drawing's current ones in a single settings change. The text
// style is taken only from a text entity; with another kind of source the current style stays as
// it was.
void TakeAsCurrent(CKorvexCADDoc& doc, const CEntity& source) {
    doc.ChangeSettings([&](CDrawingSettings& s) {
        s.currentColor = source.colorIndex;
        s.currentLinetype = source.linetype;
        s.currentLineweight = source.lineweight;
        s.currentLayer = source.layer;
        if (const CTextEntity* text = source.AsText())
            s.currentTextStyle = text->style;
    });
}

enum class StepEnd { Again, End };

// The target step; Again when "<done>" was taken.
StepEnd MatchTargets(CCommandContext& context, CKorvexCADDoc& doc, CEntity* source) {
    CCandidate candidate(context, doc);
    bool changed = false;
    StepEnd end = StepEnd::End;
    CPoint2D p;
    for (bool asking = true; asking;) {
        // The default answer has two meanings. Until a first target is changed, and with a source
        // entity at hand, it copies the source into the current settings and the step goes on
        // asking. Otherwise it means done and sends the command back to picking a source.
        const bool offersSettings = source && !changed;
        const InputState state = context.Input().GetPoint(
            p, p, p, offersSettings ? IDS_MATCH_TARGET_SETTINGS : IDS_MATCH_TARGET_DONE, 0,
            NoDialog);
        switch (state) {
        case PenDown:
            candidate.Follow(p);
            break;
        case Outside:
            candidate.Clear();
            break;
        case DefaultTaken:
            candidate.Clear();
            if (offersSettings) {
                TakeAsCurrent(doc, *source);
            } else {
                end = StepEnd::Again;
                asking = false;
            }
            break;
        case Accepted: {
            CEntity* target = candidate.Under(p);
            if (!target) {
                candidate.Clear();
                break;
            }
            candidate.Flash(target);
            doc.ChangeEntity(target, [&](CEntity& e) {
                // The selected flag belongs to the target, not to the properties being matched, so
                // it is put back whatever the copying does to it.
                const bool selected = e.selected;
                if (source)
                    e.CopyProperties(*source);
                else
                    e.ApplyCurrentProperties(doc.m_settings);
                e.selected = selected;
            });
            // Shows the changed target at once; the full repaint waits until the step is over, and
            // is left out when no target was changed.
            if (target->IsDrawable())
                context.Preview().DrawXor(*target);
            changed = true;
            break;
        }
        // Other answers end the whole command, because end still holds End.
        default:
            asking = false;
            break;
        }
    }
    if (changed)
        context.Preview().Repaint();
    return end;
}
// Applies the source, or the current properties when source is null, to each selected entity.
// FinishOperation empties the selection, so it can come only after the loop that walks it.
void MatchSelection(CCommandContext& context, CKorvexCADDoc& doc, const CEntity* source) {
    for (CEntity* target : context.Selection())
        doc.ChangeEntity(target, [&](CEntity& e) {
            if (source)
                e.CopyProperties(*source);
            else
                e.ApplyCurrentProperties(doc.m_settings);
        });
    FinishOperation(context);
}
} // namespace

void RunMatchPropertiesCommand(CCommandContext& context) {
    CCommandScope scope(context, ID_MODIFY_MATCH);
    CKorvexCADDoc* doc = context.Document();
    if (!doc)
        return;
    // Sets the cursor radius back to 0 on whichever return leaves the command.
    struct Radius {
        CCommandContext& context;
        ~Radius() { context.Input().cursorRadius = 0; }
    } radius{context};
    // Entities selected beforehand are the targets: the source goes onto all
    // of them at once, and the command ends.
    const bool preselected = !context.Selection().IsEmpty();
    for (;;) {
        context.Input().cursorRadius = kPickRadiusPixels;
        CEntity* source = nullptr;
        {
            // The inner block ends this candidate before the target step makes its own, so a
            // highlight left by the source step is taken off first.
            CCandidate candidate(context, *doc);
            CPoint2D p;
            for (bool asking = true; asking;) {
                const InputState state =
                    context.Input().GetPoint(p, p, p, IDS_MATCH_SOURCE, 0, NoDialog);
                if (state == PenDown) {
                    candidate.Follow(p);
                } else if (state == Outside) {
                    candidate.Clear();
                } else if (state == Accepted) {
                    if (CEntity* under = candidate.Under(p)) {
                        candidate.Flash(under);
                        source = under;
                        asking = false;
                    } else {
                        candidate.Clear();
                    }
                } else if (state == DefaultTaken) {
                    // The default answer leaves source null, which the later steps read as the
                    // drawing's current properties.
                    asking = false;
                } else {
                    return;
                }
            }
        }
        if (preselected) {
            MatchSelection(context, *doc, source);
            return;
        }
        if (MatchTargets(context, *doc, source) != StepEnd::Again)
            return;
    }
}
