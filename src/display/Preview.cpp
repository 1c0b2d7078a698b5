/*
 * Passes a command's direct drawing on to the entities, lists and set previews with the document's
 * settings, choosing XOR or copy mode; without a document each drawing call does nothing.
 */
#include "display/Preview.h"

#include "display/KorvexCADView.h"
#include "display/SetPreview.h"
#include "drawing/document/KorvexCADDoc.h"
#include "gdi/GdiTypes.h"

namespace {
// The settings belong to the document, so the pointer is fetched for each call and not kept.
CDrawingSettings* SettingsOf(CKorvexCADView& view) {
    CKorvexCADDoc* doc = view.GetDocument();
    return doc ? &doc->m_settings : nullptr;
}
} // namespace

void CPreview::DrawXor(CEntity& e) {
    if (CDrawingSettings* s = SettingsOf(m_view))
        e.RenderDirect(&m_view, s, R2_XORPEN, nullptr, nullptr);
}

void CPreview::DrawCopy(CEntity& e) {
    if (CDrawingSettings* s = SettingsOf(m_view))
        e.RenderDirect(&m_view, s, R2_COPYPEN, nullptr, nullptr);
}

void CPreview::FlipHighlight(CEntity& e) {
    if (CDrawingSettings* s = SettingsOf(m_view))
        e.FlipHighlight(&m_view, s, nullptr, nullptr);
}

void CPreview::DrawXorAll(CEntityList& set) {
    if (CDrawingSettings* s = SettingsOf(m_view))
        set.RenderDirectAll(&m_view, s, R2_XORPEN, nullptr, nullptr);
}

// The 0 given without a document can go to EraseSet as it is: EraseSetPreview ignores counts below
// 1.
int CPreview::DrawSet(CEntityList& set) {
    CDrawingSettings* s = SettingsOf(m_view);
    return s ? DrawSetPreview(&m_view, set, s) : 0;
}

// The set must hold the same entities in the same order as when count was returned, or the XOR
// pass hits others.
void CPreview::EraseSet(CEntityList& set, int count) {
    if (CDrawingSettings* s = SettingsOf(m_view))
        EraseSetPreview(&m_view, set, s, count);
}

void CPreview::Repaint() {
    if (CViewHost* host = m_view.GetHost())
        host->Invalidate(false);
}
