/*
 * Connects the Qt view widget, the command palette and the frame with the drawing view's logic. An
 * event filter on the viewport turns mouse, wheel and stylus events into window messages for the
 * thread's queue, and the host widget posts keys the same way, so input is handled in the order it
 * came. WindowProc takes the messages from there and diverts pen input to the palette while that
 * shows. In the other direction, the view's reports pass through the host widget to the frame, and
 * button states also reach the palette.
 */
#include "shell/DrawingPane.h"

#include "commands/PolylineOptionsDlg.h"
#include "display/KorvexCADView.h"
#include "display/SetPreview.h"
#include "display/ViewMessages.h"
#include "drawing/document/KorvexCADDoc.h"
#include "msg/CmdUI.h"
#include "msg/MessagePump.h"
#include "msg/MessageQueue.h"
#include "resources/CommandCatalogue.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "shell/CommandPalette.h"
#include "shell/CoordEntryWindow.h"
#include "shell/MainFrame.h"
#include "shell/PolylineOptionsWindow.h"
#include "shell/QtEventSource.h"
#include "shell/QtStrings.h"
#include "shell/ShellMessages.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

// The view's window, with the view's reports passed on to the shell.
class CDrawingPane::CHostWidget : public CViewWidget {
public:
    CHostWidget(CDrawingPane* pane, CKorvexCADView* view) : CViewWidget(view, pane), m_pane(pane) {}
    // Goes through the pane, so a state reported by the view also closes an open palette.
    void ReportButton(int commandId, bool pressed) override {
        m_pane->ReportButtonState(BUTTON_STATE_TOOLBAR, static_cast<unsigned>(commandId),
                                  pressed ? 1 : 0, 0);
    }
    // An event other than down is posted as a move. Both carry MK_LBUTTON, so the pen counts as
    // pressed.
    void PostPenEvent(PenEvent event, POINT at) override {
        m_pane->PostMessage(event == PenEvent::down ? WM_LBUTTONDOWN : WM_MOUSEMOVE, MK_LBUTTON,
                            MakePointLParam(at.x, at.y));
    }
    void ShowPromptBar(bool on) override { m_pane->m_frame->ShowPromptBar(on); }
    void SetPromptText(const CString& text) override { m_pane->m_frame->SetPromptText(text); }
    void ShowSystemCursor(bool on) override {
        viewport()->setCursor(on ? Qt::ArrowCursor : Qt::BlankCursor);
    }
    void ShowPointerPosition(const CPoint2D& world, const CString& beside) override {
        m_pane->m_frame->ShowPointerPosition(world, beside);
    }
    void ShowStatusText(const CString& text) override { m_pane->m_frame->ShowStatusText(text); }
    void ShowContextMenu(POINT at, const std::vector<unsigned>& commands) override {
        m_pane->ShowContextMenu(at, commands);
    }

protected:
    // Keys take their turn in the queue behind the pen events before them.
    void KeyDown(UINT virtualKey) override { m_pane->PostMessage(WM_KEYDOWN, virtualKey, 1); }
    void CharTyped(char16_t ch) override { m_pane->PostMessage(WM_CHAR, ch, 1); }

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
    // From here on the viewport's events reach eventFilter before the viewport itself.
    m_viewWidget->viewport()->installEventFilter(this);
    m_palette = new CCommandPalette(this, frame, large, m_viewWidget->viewport());
    // The cells follow the commands' update handlers, as menus and tool bar do.
    m_palette->SetIsEnabled([this](unsigned id) {
        // The frame's update handlers fill in this temporary object, and the answer is read back
        // from it.
        CCmdUI ui(id);
        m_frame->UpdateCmdUI(ui);
        return ui.IsEnabled();
    });

    // Without tracking, Qt reports moves only while a button is held or the stylus touches, and
    // the pointer could not be followed between clicks.
    m_viewWidget->viewport()->setMouseTracking(true);
    m_viewWidget->viewport()->setAttribute(Qt::WA_TabletTracking);
    // With no point request running, OK closes the drawing and Exit closes
    // the window.
    MapViewMessages(
        *this, *m_view, [this] { m_frame->CloseDrawing(); },
        [this] { m_frame->PostMessage(WM_CLOSE); });
    // The view asks for its coordinate panel through this hook. It captures the pane, so the
    // destructor has to clear it.
    m_view->Input().makeCoordEntryDlg = [this](const CPoint2D& base, const CPoint2D& def,
                                               unsigned help, int flags) {
        return MakeCoordEntryWindow(this, base, def, help, flags);
    };
    InstallPolylineOptionsWindow(CPolylineOptionsDlg::Instance());
    // Long previews give way to the next pen move.
    SetPenMovePendingQuery([](void*) { return IsPenMoveWaiting(); }, nullptr);

    // lParam decides how wParam is read: as a command id for kPutOnToolBar, as a palette mode for
    // 0. Other values do nothing.
    MapMessage(g_uShowCmdPalette, [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (lParam == kPutOnToolBar) {
            m_frame->PutCommandOnToolBar(static_cast<unsigned>(wParam));
        } else if (lParam == 0) {
            m_palette->TogglePalette(static_cast<std::uint32_t>(wParam));
        }
        return 0;
    });
    MapCommand(ID_COMMAND_PALETTE, [this] { m_palette->TogglePalette(kPaletteFromToolBar); });
}

// The view is not owned here, so the hooks leading back to this pane are cleared before it goes.
// The filter comes off too, because Qt deletes the child widgets later, in QWidget's destructor,
// when this class's eventFilter is no longer there.
CDrawingPane::~CDrawingPane() {
    m_viewWidget->viewport()->removeEventFilter(this);
    m_view->Input().SetMessageWindow(nullptr);
    m_view->Input().makeCoordEntryDlg = nullptr;
    SetPenMovePendingQuery(nullptr, nullptr);
}

void CDrawingPane::OnCreate() {
    m_frame->CreateBars();
}

void CDrawingPane::OnInitialUpdate() {
    // Another drawing: nothing of the last picture stays.
    m_view->DropBackBuffer();
    m_frame->ShowPromptBar(false);
    // Without a document both buttons are reported as off.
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
    // wParam has the bar in its low word and the command in its high word; lParam has the state
    // low and the flag high. State 1 with flag 0 gives lParam 1. Each part must fit in 16 bits.
    m_frame->SendMessage(g_SetTBBtnMsg, MAKEWPARAM(bar, commandId),
                         MAKELPARAM(static_cast<unsigned>(state), static_cast<unsigned>(flag)));
    // The palette knows only checked or not, so any state but 0 counts as checked.
    m_palette->SetCommandChecked(commandId, state != 0);
    if (m_palette->isVisible())
        m_palette->TogglePalette(kPaletteHideOnly);
}

// Handlers mapped on the pane come first; the view gets only what they leave.
bool CDrawingPane::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
    if (CMsgWnd::OnCmdMsg(id, code, ui))
        return true;
    // The view's own commands.
    switch (code) {
    case CN_COMMAND:
        return m_view->ExecuteCommand(static_cast<int>(id));
    case CN_COMMAND_PROBE:
        // A probe runs nothing here, and Zoom All is the one id answered with yes.
        return id == ID_ZOOM_ALL;
    default:
        return false;
    }
}

// The range tested below covers move, left down, left up and left double-click (0x200 to 0x203).
// Right button, middle button and wheel messages lie above it and take the normal way even while
// the palette shows.
LRESULT CDrawingPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // While the palette shows, the view takes no pen input; a pen down
    // elsewhere closes the palette, as if it had the pen captured.
    if (m_palette->isVisible() && message >= WM_MOUSEMOVE && message <= WM_LBUTTONDBLCLK) {
        // lParam counts from the viewport's corner, the palette from its own. With the palette at
        // (10, 10), the point (25, 40) becomes (15, 30).
        QPoint p = m_palette->mapFrom(m_viewWidget->viewport(),
                                      QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        // A double-click is dropped, so neither the palette nor the view acts on it.
        if (message != WM_LBUTTONDBLCLK)
            m_palette->SendMessage(message, wParam, MakePointLParam(p.x(), p.y()));
        return 0;
    }
    return CMsgWnd::WindowProc(message, wParam, lParam);
}

void CDrawingPane::ShowContextMenu(POINT at, const std::vector<unsigned>& commands) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("viewContextMenu"));
    // popup() returns while the menu is still open, so the menu lives on the heap and deletes
    // itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const unsigned repeat = m_view->CommandLine().LastCommand();
    for (unsigned id : commands) {
        // An id without a catalogue row has no label and is left out.
        const CCommandInfo* row = FindCommand(id);
        if (!row)
            continue;
        // Removes the mnemonic marks, so "&All" reads "All", and "Zoom All" after the next step if
        // it is one of the two zoom commands.
        QString label = QString::fromUtf8(row->label).remove(u'&');
        if (id == ID_ZOOM_ALL || id == ID_ZOOM_WINDOW)
            label = QStringLiteral("Zoom ") + label;
        // Only the first entry can become the repeat line. The test looks at the entries added so
        // far, so skipped ids do not count, and a last command of 0 matches nothing.
        if (id == repeat && repeat != 0 && menu->actions().isEmpty())
            label =
                ToQString(CString::Formatted(LoadString(IDS_REPEAT_COMMAND), FromQString(label)));
        QAction* action = menu->addAction(label);
        CCmdUI ui(id);
        m_frame->UpdateCmdUI(ui);
        action->setEnabled(ui.IsEnabled());
        // Posted, not run here, so that the command starts from the message queue after the menu's
        // signal has returned.
        connect(action, &QAction::triggered, this,
                [this, id] { m_frame->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); });
    }
    menu->popup(m_viewWidget->viewport()->mapToGlobal(QPoint(at.x, at.y)));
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
    // In the code below, true ends the event here and false lets the viewport have it as well.
    if (watched != m_viewWidget->viewport())
        return QWidget::eventFilter(watched, event);
    // The key state is taken when the event arrives and travels with the message, since the keys
    // may have changed by the time it is handled.
    auto post = [this](UINT message, WPARAM wParam, QPoint p, UINT state) {
        ThreadMessageQueue().Post(MSG{this, message, wParam, MakePointLParam(p.x(), p.y()), state});
    };
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A wheel turned only sideways has y = 0, and its x is used instead.
        const int delta =
            wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
        const UINT state = KeyStateOf(wheel->modifiers(), wheel->buttons());
        // The signed delta sits in the high word: -120 is stored as 0xFF88 and must be read back
        // as a signed 16-bit value.
        post(WM_MOUSEWHEEL, MAKEWPARAM(state, static_cast<unsigned>(delta)),
             wheel->position().toPoint(), state);
        return true;
    }
    // Viewport positions start at (0, 0), so the (-10, -10) posted here is surely outside. During
    // a drag Qt keeps sending moves to the viewport, and no such point is put between them.
    case QEvent::Leave:
        // The pointer left without a button held: the pen is outside.
        if (!(QApplication::mouseButtons() & (Qt::LeftButton | Qt::MiddleButton)))
            post(WM_MOUSEMOVE, 0, QPoint(-10, -10), 0);
        return false;
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease: {
        // A stylus is the pen; accepting it keeps Qt from sending the same
        // strokes again as mouse events.
        auto* tablet = static_cast<QTabletEvent*>(event);
        // On a release Qt no longer lists the released button, so lifting the tip posts
        // WM_LBUTTONUP with state 0.
        const bool down = tablet->buttons() & Qt::LeftButton;
        const UINT message = event->type() == QEvent::TabletPress     ? WM_LBUTTONDOWN
                             : event->type() == QEvent::TabletRelease ? WM_LBUTTONUP
                                                                      : WM_MOUSEMOVE;
        const UINT state = down ? UINT(MK_LBUTTON) : 0u;
        post(message, state, tablet->position().toPoint(), state);
        event->accept();
        return true;
    }
    default:
        break;
    }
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
    const QPoint p = mouse->position().toPoint();
    // button() names the button that changed and is NoButton for a move. This test and the next
    // therefore catch presses, releases and double-clicks, while moves go on to the tests of
    // buttons().
    if (mouse->button() == Qt::RightButton) {
        // The click counts as the button comes up, like the pen's.
        if (message == WM_LBUTTONUP)
            post(WM_RBUTTONUP, 0, p, 0);
        return true;
    }
    if (mouse->button() == Qt::MiddleButton) {
        // A middle double-click is taken without posting anything.
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
            post(message == WM_LBUTTONDOWN ? WM_MBUTTONDOWN : WM_MBUTTONUP, MK_MBUTTON, p,
                 MK_MBUTTON);
        return true;
    }
    // Tested before the left button: a move with both held carries MK_MBUTTON alone.
    if (message == WM_MOUSEMOVE && (mouse->buttons() & Qt::MiddleButton)) {
        post(WM_MOUSEMOVE, MK_MBUTTON, p, MK_MBUTTON);
        return true;
    }
    // Moves go on even with no button held, since the view follows the pointer between clicks. A
    // side button pressed on its own stops here and is left to the viewport.
    if (mouse->button() != Qt::LeftButton && !(mouse->buttons() & Qt::LeftButton) &&
        message != WM_MOUSEMOVE)
        return false;
    // Shift with a click or box adds to the selection or takes from it.
    const UINT state = ((mouse->buttons() & Qt::LeftButton) ? UINT(MK_LBUTTON) : 0u) |
                       ((mouse->modifiers() & Qt::ShiftModifier) ? UINT(MK_SHIFT) : 0u) |
                       ((mouse->modifiers() & Qt::ControlModifier) ? UINT(MK_CONTROL) : 0u);
    // A Shift-click posts its press with MK_LBUTTON and MK_SHIFT (1 + 4 = 5) and its release with
    // MK_SHIFT alone (4), because buttons() has already dropped the left button.
    post(message, state, p, state);
    return true;
}
