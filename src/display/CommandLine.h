#pragma once

#include "core/String.h"
#include "gdi/GdiTypes.h"
#include "msg/MsgTypes.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CKorvexCADView;

// Whoever shows the command line: told whenever its input, prompt or log
// changed.
class CCommandLineObserver {
public:
    virtual ~CCommandLineObserver() = default;
    virtual void OnCommandLineChanged() = 0;
};

// The command line of a view, without a window: what the user types while
// the view (or the line itself) has the keyboard, the prompt it answers, and
// the log of what was typed and told. A command's name or alias starts it;
// at a point request the line is typed input (TypedInput.h) and, failing
// that, a command's name. Keys arrive as the view's messages, in order with
// the pen.
class CCommandLine {
public:
    static constexpr std::size_t kLogLines = 500;
    static constexpr std::size_t kHistoryLines = 200;

    explicit CCommandLine(CKorvexCADView& view) : m_view(view) {}
    CCommandLine(const CCommandLine&) = delete;
    CCommandLine& operator=(const CCommandLine&) = delete;

    void SetObserver(CCommandLineObserver* observer) { m_observer = observer; }
    // Whether a command may run now (the frame's enabling); without it every
    // command is tried.
    std::function<bool(unsigned id)> isEnabled;

    // False for what the line leaves to the view: the arrows while it is
    // empty, Escape (it cancels a request too), Enter while the keyboard
    // cursor has moved.
    bool OnChar(char16_t ch);
    bool OnKeyDown(UINT key);
    // Right-click in the view: answers a waiting request as an empty Enter
    // does; with nothing running, asks the host for the context menu.
    void OnRightClick(POINT at);

    // A command started (its bracket, or typed): Enter repeats it.
    void NoteCommand(unsigned id) { m_last = id; }
    unsigned LastCommand() const { return m_last; }
    // The commands of the context menu while nothing runs, the repeat first.
    std::vector<unsigned> ContextCommands() const;

    // A line in the log (a message of the program).
    void Tell(const CString& line);
    // The point input asks something else, or a command ended.
    void PromptChanged();

    const std::u16string& Input() const { return m_input; }
    // The running request's prompt, "Command:" while nothing runs.
    CString Prompt() const;
    const std::deque<CString>& Log() const { return m_log; }
    // Lines ever logged, so an observer can tell how many are new.
    std::size_t LoggedCount() const { return m_logged; }
    const std::vector<std::u16string>& History() const { return m_history; }

private:
    bool NothingRuns() const;
    bool Submit();
    bool EnterOnEmpty();
    void Run(unsigned id);
    void Complete();
    void Walk(int step);
    void Changed();

    CKorvexCADView& m_view;
    CCommandLineObserver* m_observer = nullptr;
    std::u16string m_input;
    std::deque<CString> m_log;
    std::size_t m_logged = 0;
    std::vector<std::u16string> m_history;
    // Where Up and Down stand in the history; its size while not walking.
    std::size_t m_walk = 0;
    std::u16string m_beforeWalk;
    CString m_shownPrompt;
    unsigned m_last = 0;
};
