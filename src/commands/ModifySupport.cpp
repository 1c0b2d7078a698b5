/*
 * Carries the steps modify commands share: taking a selection, previewing a group in XOR mode and
 * ending the operation.
 */
#include "commands/ModifySupport.h"

#include "display/InputState.h"
#include "display/PointInput.h"
#include "display/Preview.h"
#include "drawing/document/KorvexCADDoc.h"

bool PickSelection(CCommandContext& context) {
    return context.Document() && context.Input().PickObjects() == DefaultTaken &&
           !context.Selection().IsEmpty();
}

bool CSelectionStep::Next() {
    // Without a preselection each call picks again, so the caller's loop runs until picking fails.
    if (!m_preselected)
        return PickSelection(m_context);
    if (m_taken)
        return false;
    m_taken = true;
    return !m_context.Selection().IsEmpty();
}

void FinishOperation(CCommandContext& context) {
    CKorvexCADDoc* doc = context.Document();
    doc->ClearSelection();
    context.Preview().Repaint();
}

void CGroupPreview::CopyFrom(const CEntityList& list, bool selected) {
    m_group.CopyAllFrom(list);
    m_group.SetSelectedAll(selected);
}

void CGroupPreview::ShowInPlace() {
    // Drawn as selected, the first XOR pass cancels the highlighted image; the second puts the
    // plain one there.
    m_group.SetSelectedAll(true);
    m_preview.DrawXorAll(m_group);
    m_group.SetSelectedAll(false);
    m_preview.DrawXorAll(m_group);
    m_shown = kWholeGroup;
}

void CGroupPreview::DrawPass() {
    m_shown = m_preview.DrawSet(m_group);
}

void CGroupPreview::ErasePass() {
    // Nothing drawn since the last erase pass: nothing to erase.
    if (m_shown > 0)
        m_preview.EraseSet(m_group, m_shown);
    m_shown = 0;
}
