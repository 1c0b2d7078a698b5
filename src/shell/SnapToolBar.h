#pragma once

#include <QToolBar>

class CFrameWnd;
class CMsgWnd;

// The Snap tool bar: object snap, a check button for each running snap mode,
// ortho and the snap modes' dialog. The buttons show what the commands'
// update handlers say, as the Snap menu's items do.
class CSnapToolBar : public QToolBar {
public:
    // Buttons post their commands to target.
    CSnapToolBar(CMsgWnd* target, bool large, QWidget* parent = nullptr);

    QAction* ActionOf(unsigned id) const;
    // False when the command has no button.
    bool CheckButton(unsigned id, bool checked);
    // Enables and checks the buttons from the command handlers.
    void UpdateButtons(CFrameWnd& frame);
};
