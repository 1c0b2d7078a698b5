// The view's own commands beside zooming and scrolling: the command bracket
// and the grid and snap switches.
#include "display/KorvexCADView.h"

#include "display/ViewCommands.h"
#include "drawing/document/KorvexCADDoc.h"
#include "gdi/GdiTypes.h"

void CKorvexCADView::BeginCommand(int commandId) {
    activeCommandId = commandId;
    m_commandLine.NoteCommand(static_cast<unsigned>(commandId));
    if (m_host)
        m_host->ReportButton(commandId, true);
}

void CKorvexCADView::EndCommand() {
    if (m_host) {
        // A request ended by Enter leaves the prompt bar up for the next one;
        // with the command over the tool bar comes back.
        if (m_input.inputState == Idle)
            m_host->ShowPromptBar(false);
        m_host->ReportButton(activeCommandId, false);
    }
    activeCommandId = 0;
    m_input.CommandEnded();
    m_commandLine.PromptChanged();
}

void CKorvexCADView::OnToggleGrid() {
    CDrawingSettings* s = Settings();
    if (!s)
        return;
    GetDocument()->ChangeSettings([](CDrawingSettings& w) { w.gridOn = !w.gridOn; });
    if (m_host)
        m_host->ReportButton(kCmdGrid, s->gridOn);
    // The grid is part of the rendered picture, and is saved with the drawing.
    GetDocument()->MarkModified(TRUE);
    if (m_host)
        m_host->Invalidate(false);
}

// The snap switches change nothing on the screen: the next pen move uses them.
void CKorvexCADView::OnToggleSnap() {
    if (CDrawingSettings* s = Settings()) {
        GetDocument()->ChangeSettings([](CDrawingSettings& w) { w.snapOn = !w.snapOn; });
        if (m_host)
            m_host->ReportButton(kCmdSnap, s->snapOn);
    }
}

void CKorvexCADView::OnToggleObjectSnap() {
    if (CDrawingSettings* s = Settings()) {
        GetDocument()->ChangeSettings(
            [](CDrawingSettings& w) { w.objectSnapOn = !w.objectSnapOn; });
        if (m_host)
            m_host->ReportButton(kCmdObjectSnap, s->objectSnapOn);
    }
}

void CKorvexCADView::OnToggleIntersectionSnap() {
    if (CDrawingSettings* s = Settings()) {
        GetDocument()->ChangeSettings(
            [](CDrawingSettings& w) { w.intersectionSnapOn = !w.intersectionSnapOn; });
        if (m_host)
            m_host->ReportButton(kCmdIntersectionSnap, s->intersectionSnapOn);
    }
}

void CKorvexCADView::OnToggleSnapMode(int commandId, SnapMode mode) {
    m_input.snapModes ^= mode;
    if (m_input.settingsChanged)
        m_input.settingsChanged();
    if (m_host)
        m_host->ReportButton(commandId, (m_input.snapModes & mode) != 0);
}

void CKorvexCADView::SetSnapModes(unsigned modes) {
    m_input.snapModes = modes & kAllSnapModes;
    if (m_input.settingsChanged)
        m_input.settingsChanged();
    if (m_host)
        for (const CSnapModeCommand& c : kSnapModeCommands)
            m_host->ReportButton(c.id, (m_input.snapModes & c.mode) != 0);
}

void CKorvexCADView::OnToggleOrtho() {
    m_input.orthoOn = !m_input.orthoOn;
    if (m_input.settingsChanged)
        m_input.settingsChanged();
    if (m_host)
        m_host->ReportButton(kCmdOrtho, m_input.orthoOn);
}
