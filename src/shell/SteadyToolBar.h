#pragma once

#include "resources/CommandCatalogue.h"

#include <QToolBar>

#include <vector>

class CFrameWnd;
class QAction;

// A tool bar whose buttons keep their places: one a command of the bar's
// catalogue rows. A button posts its command to the frame; the buttons follow
// the commands' update handlers at idle, and the running command's shows
// pressed.
class CSteadyToolBar : public QToolBar {
public:
    CSteadyToolBar(SteadyBar bar, const QString& title, CFrameWnd& frame, bool large,
                   QWidget* parent = nullptr);
    ~CSteadyToolBar() override;

    std::vector<unsigned> ButtonIds() const;
    QAction* ActionOf(unsigned id) const;
    // False when the bar has no button for the command.
    bool CheckButton(unsigned id, bool checked);
    void UpdateButtons();

private:
    CFrameWnd& m_frame;
    int m_idleId = 0;
};
