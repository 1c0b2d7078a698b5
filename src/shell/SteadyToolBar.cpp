/*
 * Builds a tool bar from a catalogue row list and keeps it in step with the frame's command
 * handlers. A click posts the command to the frame. An idle handler on the thread's message pump
 * calls UpdateButtons, which asks the frame about each id and passes reported checks to
 * CheckButton. The frame is held by reference and must outlive the bar.
 */
#include "shell/SteadyToolBar.h"

#include "msg/CmdUI.h"
#include "msg/FrameWnd.h"
#include "msg/MessagePump.h"
#include "resources/ShellTables.h"
#include "shell/CommandBar.h"
#include "shell/CommandIcons.h"

#include <QAction>

CSteadyToolBar::CSteadyToolBar(SteadyBar bar, const QString& title, CFrameWnd& frame, bool large,
                               QWidget* parent)
    : QToolBar(title, parent), m_frame(frame) {
    const int icon = large ? 24 : 16;
    setIconSize(QSize(icon, icon));
    for (unsigned id : SteadyBarCommands(bar)) {
        const CCommandInfo* row = FindCommand(id);
        QString tip = QString::fromUtf8(row->description);
        for (const QKeySequence& key : ShortcutsOf(id))
            tip += QStringLiteral(" (") + key.toString() + u')';
        QAction* action = addAction(QIcon(CommandIcon(id, icon)), QString::fromUtf8(row->label));
        action->setData(id);
        action->setToolTip(tip);
        // An action starts out not checkable, so the flip back matters only once CheckButton has
        // made it so.
        connect(action, &QAction::triggered, this, [this, id, action] {
            // The button shows what the command reports, not the click.
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            m_frame.PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        });
    }
    // Only the first idle call of a run (count 0) updates, and a hidden bar skips the work.
    m_idleId = ThreadMessagePump().AddIdleHandler([this](long count) {
        if (count == 0 && isVisible())
            UpdateButtons();
        return false;
    });
}

CSteadyToolBar::~CSteadyToolBar() {
    // The handler captures this, so it must be gone before the bar is.
    ThreadMessagePump().RemoveIdleHandler(m_idleId);
}

std::vector<unsigned> CSteadyToolBar::ButtonIds() const {
    std::vector<unsigned> ids;
    for (QAction* action : actions())
        ids.push_back(action->data().toUInt());
    return ids;
}

QAction* CSteadyToolBar::ActionOf(unsigned id) const {
    for (QAction* action : actions())
        if (action->data().toUInt() == id)
            return action;
    return nullptr;
}

bool CSteadyToolBar::CheckButton(unsigned id, bool checked) {
    QAction* action = ActionOf(id);
    if (!action)
        return false;
    // Made checkable at the first reported check, so a button whose command reports none stays a
    // plain push button.
    action->setCheckable(true);
    action->setChecked(checked);
    return true;
}

void CSteadyToolBar::UpdateButtons() {
    for (QAction* action : actions()) {
        CCmdUI ui(action->data().toUInt());
        m_frame.UpdateCmdUI(ui);
        action->setEnabled(ui.IsEnabled());
        if (ui.CheckChanged())
            CheckButton(ui.m_nID, ui.GetCheck() != 0);
    }
}
