#pragma once

#include "msg/CmdUI.h"

#include <QKeySequence>
#include <QList>
#include <QMenuBar>

#include <span>

class CFrameWnd;
struct ACCEL;
class QAction;
class QMenu;
struct CMenuItemDef;

// The keys that give the command, as Qt writes them beside a menu item.
QList<QKeySequence> ShortcutsOf(unsigned commandId);

// A menu bar made from a menu resource. Choosing an item posts its command
// to the frame; each menu asks the frame's handlers for its items' state
// before it opens.
class CCommandBar : public QMenuBar {
public:
    CCommandBar(unsigned menuId, CFrameWnd* frame, QWidget* parent = nullptr);

    unsigned MenuId() const { return m_menuId; }
    QAction* FindAction(unsigned commandId) const;
    void CheckMenuItem(unsigned commandId, bool checked);
    // Brings every item up to date with the handlers.
    void UpdateItems();

private:
    void AddItems(QWidget* menu, const std::vector<CMenuItemDef>& items);
    void UpdateMenu(QWidget* menu);

    unsigned m_menuId;
    CFrameWnd* m_frame;
};

// Shows a command's state on a menu item or tool bar action.
class CActionCmdUI : public CCmdUI {
public:
    explicit CActionCmdUI(QAction* action);
    void Enable(bool on = true) override;
    void SetCheck(int check = 1) override;

private:
    QAction* m_action;
};
