#include "msg/Dialog.h"

#include "msg/MessagePump.h"

namespace {
CDialog* g_active = nullptr;
}

CDialog::CDialog() {
    MapCommand(IDOK, [this] { OnOK(); });
    MapCommand(IDCANCEL, [this] { OnCancel(); });
}

int CDialog::DoModal() {
    m_ended = false;
    m_result = IDCANCEL;
    if (!OnInitDialog())
        return -1;
    // The dialog may have ended itself while it was filled in.
    if (m_ended)
        return m_result;
    m_outer = g_active;
    g_active = this;
    m_running = true;
    struct Close {
        CDialog* dialog;
        ~Close() {
            dialog->m_running = false;
            g_active = dialog->m_outer;
            dialog->ShowDialogWindow(false);
        }
    } close{this};
    ShowDialogWindow(true);
    CMessagePump& pump = ThreadMessagePump();
    while (!m_ended && pump.PumpMessage()) {
    }
    return m_ended ? m_result : IDCANCEL;
}

void CDialog::EndDialog(int result) {
    m_result = result;
    m_ended = true;
}

CDialog* CDialog::ActiveDialog() {
    return g_active;
}
