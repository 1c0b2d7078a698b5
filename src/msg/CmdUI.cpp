#include "msg/CmdUI.h"

#include "msg/CmdTarget.h"

void CCmdUI::Enable(bool on) {
    m_enabled = on;
    m_enableChanged = true;
}

void CCmdUI::SetCheck(int check) {
    m_checked = check;
    m_checkChanged = true;
}

void CCmdUI::DoUpdate(CCmdTarget& target, bool disableIfNoHandler) {
    m_enableChanged = false;
    m_checkChanged = false;
    if (target.OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this) && m_enableChanged)
        return;
    if (disableIfNoHandler && !m_enableChanged)
        Enable(target.OnCmdMsg(m_nID, CN_COMMAND_PROBE, nullptr));
}
