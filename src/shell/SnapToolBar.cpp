/*
 * Builds a tool bar that sends commands and mirrors their state. Every button carries its command
 * id as action data, and the lookups and UpdateButtons go by that id. A click only posts
 * WM_COMMAND to target; the check mark follows when UpdateButtons asks the frame or CheckButton is
 * called. The bar has no idle handler, so UpdateButtons has to be called from outside.
 */
#include "shell/SnapToolBar.h"

#include "display/ViewCommands.h"
#include "msg/CmdUI.h"
#include "msg/FrameWnd.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "shell/CommandBar.h"
#include "shell/CommandIcons.h"
#include "shell/QtStrings.h"

#include <QAction>

#include <vector>

CSnapToolBar::CSnapToolBar(CMsgWnd* target, bool large, QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("snapToolBar"));
    setWindowTitle(QStringLiteral("Snap"));
    const int image = large ? 30 : 15;
    setIconSize(QSize(image, image));
    std::vector<unsigned> ids{ID_OBJECT_SNAP};
    for (const CSnapModeCommand& c : kSnapModeCommands)
        ids.push_back(static_cast<unsigned>(c.id));
    ids.push_back(ID_ORTHO);
    ids.push_back(ID_SNAP_MODES);
    for (unsigned id : ids) {
        // Added before the button, so each of these ids starts a new group.
        if (id == ID_SNAP_MODE_END || id == ID_ORTHO || id == ID_SNAP_MODES)
            addSeparator();
        QAction* action = addAction(QIcon(CommandIcon(id, image)), QString());
        action->setData(id);
        QString tip = ToQString(LoadString(id));
        for (const QKeySequence& key : ShortcutsOf(id))
            tip += QStringLiteral(" (") + key.toString() + u')';
        action->setToolTip(tip);
        action->setCheckable(id != ID_SNAP_MODES);
        // Qt has already flipped a checkable action when triggered arrives, so the slot flips it
        // back. setChecked doesn't emit triggered, so this can't loop.
        connect(action, &QAction::triggered, this, [target, id, action] {
            // The button shows what the command reports, not the click.
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            target->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        });
    }
}

QAction* CSnapToolBar::ActionOf(unsigned id) const {
    // A separator has no data and would read as id 0, so it is passed over.
    for (QAction* action : actions())
        if (!action->isSeparator() && action->data().toUInt() == id)
            return action;
    return nullptr;
}

bool CSnapToolBar::CheckButton(unsigned id, bool checked) {
    QAction* action = ActionOf(id);
    if (!action || !action->isCheckable())
        return false;
    action->setChecked(checked);
    return true;
}

void CSnapToolBar::UpdateButtons(CFrameWnd& frame) {
    for (QAction* action : actions()) {
        if (action->isSeparator())
            continue;
        CCmdUI ui(action->data().toUInt());
        frame.UpdateCmdUI(ui);
        action->setEnabled(ui.IsEnabled());
        // A handler that set no check leaves the button's mark as it was.
        if (ui.CheckChanged() && action->isCheckable())
            action->setChecked(ui.GetCheck() != 0);
    }
}
