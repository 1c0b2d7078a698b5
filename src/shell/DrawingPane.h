#pragma once

#include "msg/MsgWnd.h"
#include "qt/ViewWidget.h"

#include <QWidget>

#include <vector>

class CCommandPalette;
class CKorvexCADDoc;
class CKorvexCADView;
class CMainFrame;

// The view as the shell sees it: the window that hosts the drawing view, its
// command palette, and the view's messages and commands on the way to the
// view's logic.
class CDrawingPane : public QWidget, public CMsgWnd {
public:
    CDrawingPane(CMainFrame* frame, CKorvexCADView* view, bool large, QWidget* parent = nullptr);
    ~CDrawingPane() override;

    CKorvexCADView* View() const { return m_view; }
    CViewWidget* ViewWidget() const { return m_viewWidget; }
    CCommandPalette* Palette() const { return m_palette; }

    // The view's life: its window is made, the drawing is (re)loaded, the
    // window goes away.
    void OnCreate();
    void OnInitialUpdate();
    void OnDestroy();

    // Tells the frame, the palette and the menu a command's state (130: the
    // tool bar), and closes the palette.
    void ReportButtonState(unsigned bar, unsigned commandId, int state, int flag);

    // The view's menu at a right-click with nothing running.
    void ShowContextMenu(POINT at, const std::vector<unsigned>& commands);

    bool OnCmdMsg(UINT id, int code, CCmdUI* ui) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class CHostWidget;

    CMainFrame* m_frame;
    CKorvexCADView* m_view;
    CViewWidget* m_viewWidget;
    CCommandPalette* m_palette;
};
