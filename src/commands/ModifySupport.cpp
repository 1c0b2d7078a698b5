#include "commands/ModifySupport.h"

#include "display/InputState.h"
#include "display/KorvexCADView.h"
#include "display/SetPreview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "gdi/GdiTypes.h"

CModifyBracket::CModifyBracket(CKorvexCADView& view, int commandId) : m_view(view) {
    m_view.BeginCommand(commandId);
}

CModifyBracket::~CModifyBracket() {
    CKorvexCADDoc* doc = m_view.GetDocument();
    if (doc && !doc->m_selection.IsEmpty()) {
        doc->ClearSelection();
        if (CViewHost* host = m_view.GetHost())
            host->Invalidate(false);
    }
    m_view.EndCommand();
}

bool PickSelection(CKorvexCADView& view) {
    CKorvexCADDoc* doc = view.GetDocument();
    return doc && view.Input().PickObjects() == DefaultTaken && !doc->m_selection.IsEmpty();
}

void FinishOperation(CKorvexCADView& view) {
    CKorvexCADDoc* doc = view.GetDocument();
    doc->ClearSelection();
    if (CViewHost* host = view.GetHost())
        host->Invalidate(false);
    doc->MarkModified(TRUE);
}

CGroupPreview::CGroupPreview(CKorvexCADView& view) : m_view(view) {}

void CGroupPreview::CopyFrom(const CEntityList& list, bool selected) {
    m_group.CopyAllFrom(list);
    m_group.SetSelectedAll(selected);
}

void CGroupPreview::ShowInPlace() {
    CDrawingSettings* s = &m_view.GetDocument()->m_settings;
    m_group.SetSelectedAll(true);
    m_group.RenderDirectAll(&m_view, s, R2_XORPEN, nullptr, nullptr);
    m_group.SetSelectedAll(false);
    m_group.RenderDirectAll(&m_view, s, R2_XORPEN, nullptr, nullptr);
    m_counter = kAll;
}

void CGroupPreview::DrawPass() {
    m_counter = DrawSetPreview(&m_view, m_group, &m_view.GetDocument()->m_settings);
}

void CGroupPreview::ErasePass() {
    // Nothing drawn since the last erase pass: nothing to erase.
    if (m_counter > 0)
        EraseSetPreview(&m_view, m_group, &m_view.GetDocument()->m_settings, m_counter);
    m_counter = 0;
}
