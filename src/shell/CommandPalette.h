#pragma once

#include "core/String.h"
#include "msg/MsgWnd.h"
#include "resources/ShellTables.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>

class CFrameWnd;
class QLabel;

// The grid of command pictures that pops up in the lower-right corner of
// the view. Its pen input comes through our queue like the view's.
class CCommandPalette : public QWidget, public CMsgWnd {
public:
    struct Cell {
        unsigned id;
        bool enabled;
        bool checked;
    };

    // view: gets the palette message back; frame: gets the command.
    CCommandPalette(CMsgWnd* view, CMsgWnd* frame, bool large, QWidget* parent);

    // Whether the drawing holds an entity, asked when the palette opens.
    void SetHasEntities(std::function<bool()> query) { m_hasEntities = std::move(query); }
    // Whether a command can run, asked for every cell when the palette opens;
    // with it the cells follow the same update handlers as the menus.
    void SetIsEnabled(std::function<bool(unsigned id)> query) { m_isEnabled = std::move(query); }

    void TogglePalette(std::uint32_t value);
    // Checks the cells of the command.
    void SetCommandChecked(unsigned id, bool checked);
    int CellAt(int x, int y) const;
    QRect CellRect(int cell) const;

    const std::array<Cell, kPaletteCells>& Cells() const { return m_cells; }
    // Checks the cells whose handlers set a check; the others keep theirs.
    void UpdateChecks(CFrameWnd& frame);
    int PressedCell() const { return m_pressedCell; }
    int HoverCell() const { return m_hoverCell; }
    int ReportToToolBar() const { return m_reportToToolBar; }
    QString TooltipText() const { return QString::fromStdU16String(m_tooltipText.str()); }
    QLabel* Tooltip() const { return m_tooltip; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnPenDown(int x, int y);
    void OnPenMove(int x, int y);
    void OnPenUp(int x, int y);
    void OnTimer();
    void HidePalette();

    CMsgWnd* m_view;
    CMsgWnd* m_frame;
    bool m_large;
    QPixmap m_bitmap;
    QPixmap m_disabled;
    std::array<Cell, kPaletteCells> m_cells;
    int m_pressedCell = -1;
    int m_hoverCell = -1;
    bool m_pressed = false;
    QLabel* m_tooltip;
    CString m_tooltipText;
    int m_reportToToolBar = 0;
    std::function<bool()> m_hasEntities;
    std::function<bool(unsigned)> m_isEnabled;
};
