/*
 * Keeps a row of command buttons as plain records in m_buttons and builds the Qt actions from
 * them. Rebuild is the one place that creates actions, so a change of the row edits the records,
 * reloads the tooltips and rebuilds. Clicks are posted to the target as WM_COMMAND, and the
 * enabled and checked states come back through UpdateButtons and CheckButton.
 */
#include "shell/KorvexToolBar.h"

#include "msg/FrameWnd.h"
#include "resources/CommandIds.h"
#include "resources/ShellTables.h"
#include "resources/StringTable.h"
#include "shell/CommandBar.h"
#include "shell/CommandIcons.h"

#include <QAction>

CKorvexToolBar::CKorvexToolBar(CMsgWnd* target, bool large, QWidget* parent)
    : QToolBar(parent), allImagesBitmap(large ? IDB_ALL_IMAGES_LARGE : IDB_ALL_IMAGES),
      m_target(target), m_large(large) {
    setObjectName(QStringLiteral("toolBar"));
    setMovable(false);
    setFloatable(false);
    const int image = large ? 37 : 14;
    setIconSize(QSize(image, image));
    const std::vector<unsigned>& initial = InitialToolBar();
    m_strip = ImageStrip(initial, large ? 30 : 15);
    // The first strip is made from the initial ids in their order, so a button's image index is
    // its position. Each button but the last is checkable.
    for (size_t i = 0; i < initial.size(); ++i)
        m_buttons.push_back(Button{initial[i], static_cast<int>(i), i + 1 < initial.size(), false});
    LoadTooltips();
    Rebuild();
}

std::vector<unsigned> CKorvexToolBar::ButtonIds() const {
    std::vector<unsigned> ids;
    for (const Button& b : m_buttons)
        ids.push_back(b.id);
    return ids;
}

QAction* CKorvexToolBar::ActionOf(unsigned id) const {
    for (QAction* action : actions())
        if (action->data().toUInt() == id)
            return action;
    return nullptr;
}

void CKorvexToolBar::PutCommandOnToolBar(unsigned id) {
    // The first strip holds the initial commands only. Before another command comes in, the strip
    // is changed for the full table's, and the image indexes have to change with it or the buttons
    // would show wrong pictures.
    if (!imagesReplaced) {
        m_strip = ImageStrip(ToolBarImageTable(), m_large ? 30 : 15);
        for (Button& b : m_buttons)
            b.image = ToolBarImageOf(b.id);
        imagesReplaced = true;
    }
    const int n = static_cast<int>(m_buttons.size());
    int k = -1;
    for (int i = 0; i < n; ++i)
        if (m_buttons[static_cast<size_t>(i)].id == id)
            k = i;
    if (k == n - 1)
        return;
    // Closes the gap and frees the place before the last. With 11 buttons, a command at 3 moves 4
    // to 9 down by one and lands at 9; a command not yet there has k = -1, so the button at 0
    // drops out.
    for (int i = std::max(k, 0); i <= n - 3; ++i)
        m_buttons[static_cast<size_t>(i)] = m_buttons[static_cast<size_t>(i) + 1];
    m_buttons[static_cast<size_t>(n - 2)] = Button{id, ToolBarImageOf(id), true, false};
    LoadTooltips();
    Rebuild();
}

bool CKorvexToolBar::CheckButton(unsigned id, bool checked) {
    bool found = false;
    for (Button& b : m_buttons) {
        if (b.id != id)
            continue;
        // Kept in the record as well as in the action, because Rebuild and the click handler
        // restore the state from the record.
        b.checked = checked;
        found = true;
    }
    if (QAction* action = ActionOf(id))
        action->setChecked(checked);
    return found;
}

void CKorvexToolBar::UpdateButtons(CFrameWnd& frame) {
    for (QAction* action : actions()) {
        CCmdUI ui(action->data().toUInt());
        frame.UpdateCmdUI(ui);
        action->setEnabled(ui.IsEnabled());
        // A running command's pressed button has no handler that checks it.
        if (ui.CheckChanged() && action->isCheckable())
            CheckButton(ui.m_nID, ui.GetCheck() != 0);
    }
}

void CKorvexToolBar::LoadTooltips() {
    tooltipTexts.clear();
    for (const Button& b : m_buttons)
        tooltipTexts.push_back(b.id ? LoadString(b.id) : CString());
}

void CKorvexToolBar::Rebuild() {
    clear();
    const int cell = m_large ? 30 : 15;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& b = m_buttons[i];
        QAction* action = addAction(QString());
        action->setData(b.id);
        if (b.image >= 0)
            action->setIcon(QIcon(m_strip.copy(b.image * cell, 0, cell, cell)));
        else
            action->setIcon(QIcon(CommandIcon(b.id, cell)));
        // Indexed like m_buttons, so LoadTooltips has to run before each Rebuild.
        action->setToolTip(QString::fromStdU16String(tooltipTexts[i].str()));
        action->setCheckable(b.check);
        action->setChecked(b.checked);
        unsigned id = b.id;
        if (QWidget* button = widgetForAction(action))
            button->setFixedSize(ButtonSize(), ButtonSize());
        // Qt has already toggled a checkable action when triggered arrives, so the recorded state
        // is put back first. The id is captured by value because the records may move later.
        connect(action, &QAction::triggered, this, [this, id, action] {
            // The button shows what the command reports, not the click.
            for (const Button& button : m_buttons)
                if (button.id == id)
                    action->setChecked(button.checked);
            m_target->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        });
    }
}
