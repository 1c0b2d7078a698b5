#pragma once

#include "msg/MsgWnd.h"

#include <functional>
#include <utility>
#include <vector>

class CCmdUI;

// A frame window's command side: commands go to the registered commands, then
// the active view, then its document, then the frame itself, then the
// application. While one command
// runs (waiting for points in a nested loop) another may arrive; the
// commands of the replacement list cancel the running one instead of running
// inside it.
class CFrameWnd : public CMsgWnd {
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;
    CFrameWnd(const CFrameWnd&) = delete;
    CFrameWnd& operator=(const CFrameWnd&) = delete;

    bool OnCmdMsg(UINT id, int code, CCmdUI* ui) override;
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;

    void SetActiveView(CCmdTarget* view, CCmdTarget* document);
    CCmdTarget* GetActiveView() const { return m_view; }
    CCmdTarget* GetActiveDocument() const { return m_document; }
    void SetApplication(CCmdTarget* app) { m_app = app; }
    // The drawing commands, asked before the view while there is one.
    void SetCommands(CCmdTarget* commands) { m_commands = commands; }

    // A listed command arriving while another runs posts cancelId, then itself;
    // while a modal window is open (where the cancel cannot reach the running
    // command) it waits until the last one closes.
    void SetReplacementList(std::vector<UINT> ids, UINT cancelId);
    bool IsReplacingCommand(UINT id) const;
    // True from the cancel posted for a replacing command until the next
    // outermost command starts: the running command is being ended, and a
    // step that would go back on a cancel must end instead.
    bool IsReplacing() const { return m_replacingRunning; }

    // Called before and after every outermost command run, however it ends:
    // the undo history makes each run one step.
    void SetRunBracket(std::function<void()> begin, std::function<void()> end);

    // Whether a command may be enabled at all now; one it refuses is disabled
    // on every route, whatever its handlers say.
    void SetPrecondition(std::function<bool(UINT id)> met) { m_precondition = std::move(met); }

    // Fills ui from the command handlers of the whole route.
    void UpdateCmdUI(CCmdUI& ui) { UpdateCmdUIOf(ui); }

    // Id of the outermost WM_COMMAND being executed, 0 if none.
    UINT runningCommandId = 0;

private:
    void UpdateCmdUIOf(CCmdUI& ui);
    void ReplaceAfterModalWindows();

    bool m_replacingRunning = false;
    CCmdTarget* m_commands = nullptr;
    CCmdTarget* m_view = nullptr;
    CCmdTarget* m_document = nullptr;
    CCmdTarget* m_app = nullptr;
    std::function<bool(UINT)> m_precondition;
    std::function<void()> m_runBegins;
    std::function<void()> m_runEnds;
    std::vector<UINT> m_replacing;
    UINT m_cancelId = 0;
    // Replacing commands that came while a modal window was open, in order.
    std::vector<std::pair<WPARAM, LPARAM>> m_afterModal;
};

// Whether the main window is ending the running command for another one.
bool ReplacingRunningCommand();
