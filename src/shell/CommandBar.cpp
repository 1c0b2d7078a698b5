#include "shell/CommandBar.h"

#include "platform/msg/FrameWnd.h"
#include "resources/MenuResource.h"

#include <QMenu>

CCommandBar::CCommandBar(unsigned menuId, CFrameWnd* frame, QWidget* parent)
    : QMenuBar(parent), m_menuId(menuId), m_frame(frame) {
    setNativeMenuBar(false);
    AddItems(this, MenuBar(menuId));
    if (!MenuBar(menuId).empty())
        AddItems(this, OwnMenus());
}

void CCommandBar::AddItems(QWidget* menu, const std::vector<CMenuItemDef>& items) {
    for (const CMenuItemDef& item : items) {
        QString text = QString::fromUtf8(item.text);
        if (!item.items.empty()) {
            QMenu* sub = new QMenu(text, menu);
            sub->setObjectName(text);
            AddItems(sub, item.items);
            connect(sub, &QMenu::aboutToShow, this, [this, sub] { UpdateMenu(sub); });
            menu->addAction(sub->menuAction());
            continue;
        }
        QAction* action = new QAction(text, menu);
        action->setData(item.id);
        unsigned id = item.id;
        connect(action, &QAction::triggered, this,
                [this, id] { m_frame->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); });
        menu->addAction(action);
    }
}

QAction* CCommandBar::FindAction(unsigned commandId) const {
    for (QAction* action : findChildren<QAction*>())
        if (!action->menu() && action->data().isValid() && action->data().toUInt() == commandId)
            return action;
    return nullptr;
}

void CCommandBar::CheckMenuItem(unsigned commandId, bool checked) {
    if (QAction* action = FindAction(commandId)) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

void CCommandBar::UpdateMenu(QWidget* menu) {
    for (QAction* action : menu->actions()) {
        if (action->menu() || !action->data().isValid())
            continue;
        CActionCmdUI ui(action);
        m_frame->UpdateCmdUI(ui);
    }
}

void CCommandBar::UpdateItems() {
    for (QMenu* menu : findChildren<QMenu*>())
        UpdateMenu(menu);
    UpdateMenu(this); // top-level commands, such as the document list's New
}

CActionCmdUI::CActionCmdUI(QAction* action) : CCmdUI(action->data().toUInt()), m_action(action) {}

void CActionCmdUI::Enable(bool on) {
    CCmdUI::Enable(on);
    m_action->setEnabled(on);
}

void CActionCmdUI::SetCheck(int check) {
    CCmdUI::SetCheck(check);
    m_action->setCheckable(true);
    m_action->setChecked(check != 0);
}
