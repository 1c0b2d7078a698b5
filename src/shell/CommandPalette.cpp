/*
 * Pops up a grid of command cells and turns a press, slide and release into one posted command. Qt
 * mouse events are posted to the palette's own queue, and WindowProc hands them to the pen
 * handlers together with the tooltip timer. TogglePalette sets the enabled states and the reply
 * value just before showing the grid. From then on m_pressed, m_pressedCell and m_hoverCell carry
 * the gesture from press to release, where they are reset and the palette hides.
 */
#include "shell/CommandPalette.h"

#include "msg/CmdUI.h"
#include "msg/FrameWnd.h"
#include "resources/CommandIds.h"
#include "resources/ShellTables.h"
#include "resources/StringTable.h"
#include "shell/CommandIcons.h"
#include "shell/ShellMessages.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

// The tooltip is a child of the palette's parent, not of the palette, so it can stand outside the
// grid. It therefore does not vanish with the palette and has to be hidden separately.
CCommandPalette::CCommandPalette(CMsgWnd* view, CMsgWnd* frame, bool large, QWidget* parent)
    : QWidget(parent), m_view(view), m_frame(frame), m_large(large),
      m_bitmap(PaletteBitmap(large, false)), m_disabled(PaletteBitmap(large, true)),
      m_tooltip(new QLabel(parent)), m_tooltipText(LoadString(IDS_SELECT_COMMAND)) {
    setObjectName(QStringLiteral("commandPalette"));
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i] = Cell{PaletteCommands()[i], true, false};
    resize(m_bitmap.size());
    hide();
    m_tooltip->setObjectName(QStringLiteral("paletteTooltip"));
    m_tooltip->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_tooltip->setAlignment(Qt::AlignCenter);
    m_tooltip->setAutoFillBackground(true);
    m_tooltip->resize(30, 30);
    m_tooltip->hide();
}

// Gives the cell index, counted row by row, or -1 outside the grid. At 216 by 96 a cell is 24 by
// 24, so the point (50, 30) is in row 1, column 2: 1 * 9 + 2 = 11. The zero tests guard the
// divisions when the widget is smaller than its grid.
int CCommandPalette::CellAt(int x, int y) const {
    const int cw = width() / kPaletteColumns, ch = height() / kPaletteRows;
    if (x < 0 || y < 0 || x >= width() || y >= height() || cw == 0 || ch == 0)
        return -1;
    int cell = (y / ch) * kPaletteColumns + x / cw;
    return cell < static_cast<int>(m_cells.size()) ? cell : -1;
}

QRect CCommandPalette::CellRect(int cell) const {
    const int cw = width() / kPaletteColumns, ch = height() / kPaletteRows;
    return QRect((cell % kPaletteColumns) * cw, (cell / kPaletteColumns) * ch, cw, ch);
}

// A visible palette closes whatever the value is; kPaletteHideOnly closes it without ever opening
// it.
void CCommandPalette::TogglePalette(std::uint32_t value) {
    if (value == kPaletteHideOnly || isVisible()) {
        HidePalette();
        return;
    }
    QWidget* view = parentWidget();
    // Aligns the lower-right corners: in an 800 by 600 parent the small palette goes to (584,
    // 504). The position is worked out anew at each opening.
    move(view->width() - width(), view->height() - height());
    const bool any = m_hasEntities && m_hasEntities();
    // The per-command query decides for cells with a command. Where it is not set, or the cell is
    // empty, only cells that need entities follow the drawing's state; the others keep the enabled
    // flag they had.
    for (Cell& cell : m_cells)
        if (m_isEnabled && cell.id != 0)
            cell.enabled = m_isEnabled(cell.id);
        else if (NeedsEntities(cell.id))
            cell.enabled = any;
    // Kept until the release, which sends it to the view with the command id. A value of 0 is
    // stored as 1, so it differs from the initial 0.
    m_reportToToolBar = static_cast<int>(value) + 1;
    show();
    raise();
    update();
}

void CCommandPalette::HidePalette() {
    hide();
    m_tooltip->hide();
}

void CCommandPalette::UpdateChecks(CFrameWnd& frame) {
    bool changed = false;
    for (Cell& cell : m_cells) {
        if (cell.id == 0)
            continue;
        CCmdUI ui(cell.id);
        frame.UpdateCmdUI(ui);
        if (ui.CheckChanged() && cell.checked != (ui.GetCheck() != 0)) {
            cell.checked = ui.GetCheck() != 0;
            changed = true;
        }
    }
    if (changed)
        update();
}

void CCommandPalette::SetCommandChecked(unsigned id, bool checked) {
    // Goes through the whole grid because nothing here stops two cells from sharing a command. Id
    // 0 marks an empty cell and is never checked.
    for (Cell& cell : m_cells)
        if (cell.id == id && id != 0)
            cell.checked = checked;
    update();
}

LRESULT CCommandPalette::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        OnPenDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnPenMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnPenUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == PALETTE_TIMER_ID)
            OnTimer();
        return 0;
    default:
        return CMsgWnd::WindowProc(message, wParam, lParam);
    }
}

void CCommandPalette::OnPenDown(int x, int y) {
    KillTimer(PALETTE_TIMER_ID);
    int cell = CellAt(x, y);
    if (cell < 0) {
        m_pressedCell = -1;
        HidePalette();
        return;
    }
    // A disabled cell is recorded as -1, so later steps need not test for it again. An enabled but
    // empty cell keeps its index but does not set m_pressed, so its release only closes the
    // palette.
    m_pressedCell = m_cells[static_cast<size_t>(cell)].enabled ? cell : -1;
    if (m_pressedCell >= 0 && m_cells[static_cast<size_t>(cell)].id != 0) {
        m_tooltipText = LoadString(m_cells[static_cast<size_t>(cell)].id);
        m_pressed = true;
        update(CellRect(cell));
        // The tooltip appears only if the pen is held for the double-click interval; a quick tap
        // ends before that, as OnPenUp stops the timer.
        SetTimer(PALETTE_TIMER_ID, static_cast<UINT>(QApplication::doubleClickInterval()));
    } else {
        m_tooltipText = LoadString(IDS_SELECT_COMMAND);
    }
    m_hoverCell = m_pressedCell;
}

void CCommandPalette::OnPenMove(int x, int y) {
    if (!m_pressed)
        return;
    int cell = CellAt(x, y);
    // Over a disabled cell the pen counts as being nowhere, just as it does outside the grid.
    if (cell >= 0 && !m_cells[static_cast<size_t>(cell)].enabled)
        cell = -1;
    if (cell != m_hoverCell) {
        m_hoverCell = cell;
        // Only the pressed cell is ever drawn inverted, so it alone needs repainting when the pen
        // leaves it or comes back.
        if (m_pressedCell >= 0)
            update(CellRect(m_pressedCell));
    }
}

void CCommandPalette::OnTimer() {
    // Stopped at the first tick, so the tooltip is placed once per press.
    KillTimer(PALETTE_TIMER_ID);
    if (m_pressedCell < 0)
        return;
    QString text = TooltipText();
    QRect r = m_tooltip->fontMetrics().boundingRect(text);
    const int k = m_large ? 2 : 1;
    // Adds 6k to the width and 2k to the height: on the large palette a text of 40 by 12 gets a
    // label of 52 by 16. Only the size of r is used afterwards.
    r.adjust(-2 * k, -k, 4 * k, k);
    m_tooltip->setText(text);
    m_tooltip->resize(r.size());
    QPoint corner = mapToParent(CellRect(m_pressedCell).topLeft());
    // Puts the label up and to the left of the cell, clear of the pen. For a cell at (600, 504) in
    // the parent, a 52 by 16 label goes to (548, 488); max keeps it from crossing the parent's
    // left or top edge.
    int left = std::max(0, corner.x() - r.width());
    int top = std::max(0, corner.y() - r.height());
    m_tooltip->move(left, top);
    m_tooltip->show();
    m_tooltip->raise();
}

void CCommandPalette::OnPenUp(int x, int y) {
    KillTimer(PALETTE_TIMER_ID);
    m_tooltip->hide();
    // Sliding off the pressed cell before letting go cancels the command, and sliding back
    // restores it. The test relies on the cell found by the last move, not on the release point.
    if (m_pressed && m_hoverCell == m_pressedCell && m_pressedCell >= 0) {
        const Cell& cell = m_cells[static_cast<size_t>(m_pressedCell)];
        if (cell.id != 0 && cell.enabled) {
            // The view's message is posted ahead of the command. Both are queued rather than
            // called, so the palette closes below without waiting for the command to run.
            m_view->PostMessage(g_uShowCmdPalette, cell.id, m_reportToToolBar);
            m_frame->PostMessage(WM_COMMAND, MAKEWPARAM(cell.id, 0), 0);
        }
    }
    HidePalette();
    m_pressedCell = -1;
    m_tooltipText = LoadString(IDS_SELECT_COMMAND);
    m_pressed = false;
}

void CCommandPalette::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.drawPixmap(0, 0, m_bitmap);
    // Both pixmaps have the same layout, so one rectangle serves as target and source when a
    // disabled cell is drawn over the enabled picture.
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const QRect r = CellRect(static_cast<int>(i));
        if (!m_cells[i].enabled)
            g.drawPixmap(r.topLeft(), m_disabled, r);
        if (m_cells[i].checked) {
            // Three nested frames: the cell looks pressed in.
            QRect f = r.adjusted(0, 0, -1, -1);
            // The bottom and right lines come second, so the two corners shared with the first
            // pair take the second colour.
            auto frame = [&g](QRect q, QColor topLeft, QColor bottomRight) {
                g.setPen(topLeft);
                g.drawLine(q.topLeft(), q.topRight());
                g.drawLine(q.topLeft(), q.bottomLeft());
                g.setPen(bottomRight);
                g.drawLine(q.bottomLeft(), q.bottomRight());
                g.drawLine(q.topRight(), q.bottomRight());
            };
            frame(f, Qt::black, Qt::white);
            frame(f.adjusted(1, 1, -1, -1), QColor(0x80, 0x80, 0x80), QColor(0xE4, 0xE4, 0xE4));
            frame(f.adjusted(2, 2, -2, -2), QColor(0xC0, 0xC0, 0xC0), QColor(0xC0, 0xC0, 0xC0));
        }
    }
    if (m_pressed && m_pressedCell >= 0 && m_hoverCell == m_pressedCell &&
        m_cells[static_cast<size_t>(m_pressedCell)].id != 0) {
        // XOR with white inverts each colour, 0xC0 becoming 0x3F. It comes last so that the check
        // frames are inverted along with the picture.
        g.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        g.fillRect(CellRect(m_pressedCell), Qt::white);
    }
}

void CCommandPalette::mousePressEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointLParam(p.x(), p.y()));
}

// Without mouse tracking Qt sends moves only while a button is down, which matches the fixed
// MK_LBUTTON. During a drag the point may lie outside the widget, even at negative coordinates;
// CellAt answers -1 for those.
void CCommandPalette::mouseMoveEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MakePointLParam(p.x(), p.y()));
}

void CCommandPalette::mouseReleaseEvent(QMouseEvent* event) {
    QPoint p = event->position().toPoint();
    PostMessage(WM_LBUTTONUP, 0, MakePointLParam(p.x(), p.y()));
}
