// The view's own commands beside the zoom and scroll of the view proper: the
// command bracket, the grid and snap switches and "Zoom by window".
#include "display/KorvexCADView.h"

#include "display/ViewCommands.h"
#include "drawing/document/KorvexCADDoc.h"
#include "drawing/model/SolidEntity.h"
#include "gdi/GdiTypes.h"
#include "resources/StringTable.h"

void CKorvexCADView::BeginCommand(int commandId) {
    activeCommandId = commandId;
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
}

void CKorvexCADView::OnToggleGrid() {
    CDrawingSettings* s = Settings();
    if (!s)
        return;
    GetDocument()->ChangeSettings([](CDrawingSettings& w) { w.gridOn = !w.gridOn; });
    if (m_host)
        m_host->ReportButton(kCmdGrid, s->gridOn);
    // The grid is part of the rendered picture.
    MarkModified();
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

namespace {
// The rubber band of the second corner: a filled rectangle in XOR mode, so
// drawing it again erases it.
void DrawZoomRectangle(CPreview& preview, CDrawingSettings& s, const CPoint2D& first,
                       const CPoint2D& to) {
    CSolidEntity band(s, first.x, first.y, to.x - first.x, to.y - first.y);
    preview.DrawXor(band);
}
} // namespace

void CKorvexCADView::OnZoomWindow() {
    CDrawingSettings* s = Settings();
    if (!s)
        return;
    BeginCommand(kCmdZoomWindow);
    CPoint2D first;
    InputState state = m_input.GetPoint(s->viewOrigin, s->viewOrigin, first, IDS_ZOOM_CORNER1,
                                        IDS_ZOOM_CORNER1_HELP, PromptShowsDefault | NoDragUpdates);
    if (state == Accepted || state == DefaultTaken) {
        CPoint2D second, shown;
        bool drawn = false;
        for (;;) {
            const CPoint2D upperRight(s->viewOrigin.x + s->viewSize.x,
                                      s->viewOrigin.y + s->viewSize.y);
            state = m_input.GetPoint(first, upperRight, second, IDS_ZOOM_CORNER2,
                                     IDS_ZOOM_CORNER2_HELP, 0);
            if (drawn)
                DrawZoomRectangle(m_preview, *s, first, shown);
            drawn = false;
            if (state == PenDown) {
                DrawZoomRectangle(m_preview, *s, first, second);
                shown = second;
                drawn = true;
                continue;
            }
            if (state == Outside)
                continue;
            if (state == Accepted || state == DefaultTaken)
                ZoomToWindow(first, second);
            break;
        }
    }
    EndCommand();
}
