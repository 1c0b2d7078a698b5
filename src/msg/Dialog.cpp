#include "msg/Dialog.h"

#include "msg/MessagePump.h"

#include <utility>
#include <vector>

namespace {
CDialog* g_active = nullptr;
std::vector<std::pair<const void*, std::function<void()>>> g_whenNoneOpen;

void RunWhenNoneOpen() {
    auto due = std::move(g_whenNoneOpen);
    g_whenNoneOpen.clear();
    for (auto& [owner, then] : due)
        then();
}
} // namespace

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
            if (!g_active)
                RunWhenNoneOpen();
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

void CDialog::WhenNoneOpen(const void* owner, std::function<void()> then) {
    if (!g_active) {
        then();
        return;
    }
    g_whenNoneOpen.emplace_back(owner, std::move(then));
}

void CDialog::ForgetWhenNoneOpen(const void* owner) {
    std::erase_if(g_whenNoneOpen, [owner](const auto& w) { return w.first == owner; });
}
