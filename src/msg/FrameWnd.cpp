#include "msg/FrameWnd.h"

#include "msg/CmdUI.h"
#include "msg/Dialog.h"
#include "msg/MessagePump.h"

#include <algorithm>

bool CFrameWnd::OnCmdMsg(UINT id, int code, CCmdUI* ui) {
    if (code == CN_UPDATE_COMMAND_UI && ui && m_precondition && !m_precondition(id)) {
        ui->Enable(false);
        return true;
    }
    // The commands work on the active view's drawing; without one they are not asked.
    if (m_view && m_commands && m_commands->OnCmdMsg(id, code, ui))
        return true;
    if (m_view && m_view->OnCmdMsg(id, code, ui))
        return true;
    if (m_document && m_document != m_view && m_document->OnCmdMsg(id, code, ui))
        return true;
    if (CCmdTarget::OnCmdMsg(id, code, ui))
        return true;
    return m_app && m_app->OnCmdMsg(id, code, ui);
}

bool CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    if (runningCommandId == 0) {
        runningCommandId = id;
        m_replacingRunning = false;
        struct End {
            CFrameWnd& frame;
            ~End() {
                frame.runningCommandId = 0;
                if (frame.m_runEnds)
                    frame.m_runEnds();
            }
        };
        if (m_runBegins)
            m_runBegins();
        End end{*this};
        return CMsgWnd::OnCommand(wParam, lParam);
    }
    if (IsReplacingCommand(id)) {
        if (CDialog::ActiveDialog()) {
            // Posted again now, it would come back for as long as the window
            // stays open, and the queue would never run dry for the user to
            // close it.
            m_afterModal.emplace_back(wParam, lParam);
            if (m_afterModal.size() == 1)
                CDialog::WhenNoneOpen(this, [this] { ReplaceAfterModalWindows(); });
            return true;
        }
        // Cancel the running command; the new one starts once it has ended.
        m_replacingRunning = true;
        PostMessage(WM_COMMAND, MAKEWPARAM(m_cancelId, 0), 0);
        PostMessage(WM_COMMAND, wParam, lParam);
        return true;
    }
    return CMsgWnd::OnCommand(wParam, lParam);
}

CFrameWnd::~CFrameWnd() {
    CDialog::ForgetWhenNoneOpen(this);
}

void CFrameWnd::ReplaceAfterModalWindows() {
    auto waiting = std::move(m_afterModal);
    m_afterModal.clear();
    m_replacingRunning = true;
    PostMessage(WM_COMMAND, MAKEWPARAM(m_cancelId, 0), 0);
    for (const auto& [wParam, lParam] : waiting)
        PostMessage(WM_COMMAND, wParam, lParam);
}

void CFrameWnd::SetActiveView(CCmdTarget* view, CCmdTarget* document) {
    m_view = view;
    m_document = document;
}

void CFrameWnd::SetRunBracket(std::function<void()> begin, std::function<void()> end) {
    m_runBegins = std::move(begin);
    m_runEnds = std::move(end);
}

void CFrameWnd::SetReplacementList(std::vector<UINT> ids, UINT cancelId) {
    m_replacing = std::move(ids);
    m_cancelId = cancelId;
}

bool CFrameWnd::IsReplacingCommand(UINT id) const {
    return std::find(m_replacing.begin(), m_replacing.end(), id) != m_replacing.end();
}

void CFrameWnd::UpdateCmdUIOf(CCmdUI& ui) {
    ui.DoUpdate(*this, true);
}

bool ReplacingRunningCommand() {
    const auto* frame = dynamic_cast<const CFrameWnd*>(ThreadMessagePump().GetMainWnd());
    return frame && frame->IsReplacing();
}
