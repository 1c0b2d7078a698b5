#include "shell/DrawingPane.h"

#include "display/view/KorvexCADView.h"
#include "document/KorvexCADDoc.h"
#include "platform/msg/CmdUI.h"
#include "platform/msg/MessageQueue.h"
#include "resources/CommandIds.h"
#include "shell/CommandPalette.h"
#include "shell/MainFrame.h"
#include "shell/ShellMessages.h"

#include <QMouseEvent>
#include <QVBoxLayout>

// The view's window, with the view's reports passed on to the shell.
class CDrawingPane::CHostWidget : public CViewWidget {
public:
    CHostWidget(CDrawingPane* pane, CKorvexCADView* view) : CViewWidget(view, pane), m_pane(pane) {}
    void ReportButton(int commandId, bool pressed) override {
        m_pane->ReportButtonState(BUTTON_STATE_TOOLBAR, static_cast<unsigned>(commandId),
                                  pressed ? 1 : 0, 0);
    }
    void PostPenEvent(PenEvent event, POINT at) override {
        m_pane->PostMessage(event == PenEvent::down ? WM_LBUTTONDOWN : WM_MOUSEMOVE, MK_LBUTTON,
                            MakePointLParam(at.x, at.y));
    }

private:
    CDrawingPane* m_pane;
};

CDrawingPane::CDrawingPane(CMainFrame* frame, CKorvexCADView* view, bool large, QWidget* parent)
    : QWidget(parent), m_frame(frame), m_view(view) {
    setObjectName(QStringLiteral("drawingPane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_viewWidget = new CHostWidget(this, view);
    m_viewWidget->setObjectName(QStringLiteral("view"));
    layout->addWidget(m_viewWidget);
    m_viewWidget->viewport()->installEventFilter(this);
    m_palette = new CCommandPalette(this, frame, large, m_viewWidget->viewport());
    m_palette->SetHasEntities([this] {
        CKorvexCADDoc* doc = m_view->GetDocument();
        return doc && doc->GetEntities().GetCount() > 0;
    });

    MapMessage(g_uShowCmdPalette, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (lParam == kPutOnToolBar) {
            m_frame->PutCommandOnToolBar(static_cast<unsigned>(wParam));
        } else if (lParam == 0) {
            m_palette->TogglePalette(static_cast<std::uint32_t>(wParam));
        }
        return 0;
    });
    MapCommand(ID_COMMAND_PALETTE, [this] { m_palette->TogglePalette(kPaletteFromToolBar); });
    // With no point request running, OK closes the drawing and Exit closes
    // the window.
    MapCommand(ID_OK, [this] { m_frame->CloseDrawing(); });
    MapCommand(ID_APP_EXIT, [this] { m_frame->PostMessage(WM_CLOSE); });
}

CDrawingPane::~CDrawingPane() {
    m_viewWidget->viewport()->removeEventFilter(this);
}

void CDrawingPane::OnCreate() {
    m_frame->CreateBars();
}

void CDrawingPane::OnInitialUpdate() {
    // Another drawing: nothing of the last picture stays.
    m_view->DropBackBuffer();
    m_frame->ShowPromptBar(false);
    CKorvexCADDoc* doc = m_view->GetDocument();
    const bool grid = doc && doc->m_settings.gridOn;
    const bool snap = doc && doc->m_settings.snapOn;
    ReportButtonState(BUTTON_STATE_TOOLBAR, ID_GRID, grid ? 1 : 0, 0);
    ReportButtonState(BUTTON_STATE_TOOLBAR, ID_SNAP, snap ? 1 : 0, 0);
    m_viewWidget->Invalidate(true);
}

void CDrawingPane::OnDestroy() {
    m_frame->HideBars();
}

void CDrawingPane::ReportButtonState(unsigned bar, unsigned commandId, int state, int flag) {
    m_frame->SendMessage(g_SetTBBtnMsg, MAKEWPARAM(bar, commandId),
                         MAKELPARAM(static_cast<unsigned>(state), static_cast<unsigned>(flag)));
    m_palette->SetCommandChecked(commandId, state != 0);
    if (m_palette->isVisible())
        m_palette->TogglePalette(kPaletteHideOnly);
}

bool CDrawingPane::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
    if (CMsgWnd::OnCmdMsg(id, code, ui))
        return true;
    // The view's own commands.
    switch (code) {
    case CN_COMMAND:
        return m_view->ExecuteCommand(static_cast<int>(id));
    case CN_COMMAND_PROBE:
        return id == ID_ZOOM_ALL;
    default:
        return false;
    }
}

LRESULT CDrawingPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // While the palette shows, the view takes no pen input; a pen down
    // elsewhere closes the palette, as if it had the pen captured.
    if (m_palette->isVisible() && message >= WM_MOUSEMOVE && message <= WM_LBUTTONDBLCLK) {
        QPoint p = m_palette->mapFrom(m_viewWidget->viewport(),
                                      QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        if (message != WM_LBUTTONDBLCLK)
            m_palette->SendMessage(message, wParam, MakePointLParam(p.x(), p.y()));
        return 0;
    }
    return CMsgWnd::WindowProc(message, wParam, lParam);
}

void CDrawingPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A showing palette is placed anew in the corner.
    if (m_palette->isVisible()) {
        m_palette->TogglePalette(kPaletteHideOnly);
        m_palette->TogglePalette(kPaletteFromToolBar);
    }
}

bool CDrawingPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_viewWidget->viewport())
        return QWidget::eventFilter(watched, event);
    UINT message = 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        message = WM_LBUTTONDOWN;
        break;
    case QEvent::MouseMove:
        message = WM_MOUSEMOVE;
        break;
    case QEvent::MouseButtonRelease:
        message = WM_LBUTTONUP;
        break;
    case QEvent::MouseButtonDblClick:
        message = WM_LBUTTONDBLCLK;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton && !(mouse->buttons() & Qt::LeftButton) &&
        message != WM_MOUSEMOVE)
        return false;
    QPoint p = mouse->position().toPoint();
    UINT state = (mouse->buttons() & Qt::LeftButton) ? UINT(MK_LBUTTON) : 0u;
    ThreadMessageQueue().Post(MSG{this, message, state, MakePointLParam(p.x(), p.y()), state});
    return true;
}
