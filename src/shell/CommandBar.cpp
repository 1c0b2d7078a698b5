/*
 * Builds a menu bar from a menu resource and keeps its items in step with the frame. AddItems
 * walks the resource tree, stores each command id in its action's data and posts WM_COMMAND when
 * the action is triggered. State flows the other way: UpdateMenu wraps each command's action in a
 * CActionCmdUI and hands it to the frame's UpdateCmdUI, either just before a submenu opens or for
 * the whole bar from UpdateItems.
 */
#include "shell/CommandBar.h"

#include "msg/FrameWnd.h"
#include "resources/MenuResource.h"
#include "resources/ShellTables.h"
#include "shell/QtEventSource.h"

#include <QKeySequence>
#include <QMenu>

namespace {

// Qt's key for a virtual key of our accelerator tables, 0 for none.
int QtKeyOf(UINT vk) {
    // Virtual keys for letters and digits equal their character codes, so 'C' becomes Key_A + 2.
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + static_cast<int>(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + static_cast<int>(vk - '0');
    if (vk >= VK_F1 && vk <= VK_F12)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    // The remaining keys are found by running VirtualKeyOf over the candidates, so this table
    // cannot disagree with it.
    for (int key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Left,
                    Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete})
        if (VirtualKeyOf(key) == vk)
            return key;
    return 0;
}

QKeySequence KeyOf(const ACCEL& accel) {
    Qt::KeyboardModifiers modifiers;
    if (accel.fVirt & FCONTROL)
        modifiers |= Qt::ControlModifier;
    if (accel.fVirt & FSHIFT)
        modifiers |= Qt::ShiftModifier;
    if (accel.fVirt & FALT)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(QtKeyOf(accel.key))));
}

} // namespace

QList<QKeySequence> ShortcutsOf(unsigned commandId) {
    QList<QKeySequence> keys;
    // A command may have several accelerators; those whose key has no Qt counterpart are left out.
    for (const ACCEL& accel : AllAccelerators())
        if (accel.cmd == commandId && QtKeyOf(accel.key))
            keys << KeyOf(accel);
    return keys;
}

CCommandBar::CCommandBar(unsigned menuId, CFrameWnd* frame, QWidget* parent)
    : QMenuBar(parent), m_menuId(menuId), m_frame(frame) {
    // Keeps the bar inside the window on platforms that would move it to a global menu bar.
    setNativeMenuBar(false);
    AddItems(this, MenuBar(menuId));
}

void CCommandBar::AddItems(QWidget* menu, const std::vector<CMenuItemDef>& items) {
    for (const CMenuItemDef& item : items) {
        QString text = QString::fromUtf8(item.text);
        // Neither an id nor children means a separator; directly on the bar it is dropped.
        if (item.items.empty() && item.id == 0) {
            if (auto* popup = qobject_cast<QMenu*>(menu))
                popup->addSeparator();
            continue;
        }
        if (!item.items.empty()) {
            QMenu* sub = new QMenu(text, menu);
            sub->setObjectName(text);
            AddItems(sub, item.items);
            // Only submenus refresh themselves this way; commands placed directly on the bar wait
            // for UpdateItems.
            connect(sub, &QMenu::aboutToShow, this, [this, sub] { UpdateMenu(sub); });
            menu->addAction(sub->menuAction());
            continue;
        }
        QAction* action = new QAction(text, menu);
        action->setData(item.id);
        unsigned id = item.id;
        // Shown only: the key itself goes through our accelerators, so Qt
        // takes it for the item just while its own menu is open.
        action->setShortcuts(ShortcutsOf(id));
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this,
                [this, id] { m_frame->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); });
        menu->addAction(action);
    }
}

QAction* CCommandBar::FindAction(unsigned commandId) const {
    // The search takes in nested menus. Separators have no data and submenu entries have a menu,
    // so both are passed over.
    for (QAction* action : findChildren<QAction*>())
        if (!action->menu() && action->data().isValid() && action->data().toUInt() == commandId)
            return action;
    return nullptr;
}

void CCommandBar::CheckMenuItem(unsigned commandId, bool checked) {
    if (QAction* action = FindAction(commandId)) {
        // QAction ignores setChecked while it is not checkable, so this must come first.
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

void CCommandBar::UpdateMenu(QWidget* menu) {
    for (QAction* action : menu->actions()) {
        // Submenu entries are skipped because each submenu updates its own items.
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
