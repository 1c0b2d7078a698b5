/*
 * Turns keys and right-clicks into a typed line and decides where that line goes: to the point
 * input when a request is waiting, otherwise to a command, which runs as a WM_COMMAND message sent
 * to the main window. OnChar and OnKeyDown edit the line, Submit handles a finished one and
 * EnterOnEmpty an empty one, and both start commands through Run. Changes to the input or the log
 * are reported through Changed, which passes no data, so the observer reads the new state back.
 * The bool from the key handlers says whether the key was used up here or goes on to the view.
 */
#include "display/CommandLine.h"

#include "display/KorvexCADView.h"
#include "msg/MessagePump.h"
#include "msg/MsgWnd.h"
#include "resources/CommandCatalogue.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cctype>

namespace {

// The result is a view into the caller's text, so it must not be used once that text changes or
// goes away.
std::u16string_view Trimmed(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t'))
        s.remove_suffix(1);
    return s;
}

std::string Lower(std::string s) {
    // tolower is undefined for a negative char, which a UTF-8 byte above 0x7F can be, hence the
    // cast. Going byte by byte keeps the length, which Complete relies on.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

CString NameOf(unsigned id) {
    const CCommandInfo* row = FindCommand(id);
    return row ? CString(row->name) : CString();
}

} // namespace

// A command that is active while its input is idle still counts as running, so Enter does not
// start a repeat then.
bool CCommandLine::NothingRuns() const {
    return m_view.activeCommandId == 0 && m_view.Input().inputState == Idle;
}

CString CCommandLine::Prompt() const {
    return NothingRuns() ? LoadString(IDS_COMMAND_PROMPT) : m_view.Input().Prompt();
}

void CCommandLine::Changed() {
    if (m_observer)
        m_observer->OnCommandLineChanged();
}

void CCommandLine::PromptChanged() {
    const CString prompt = Prompt();
    // The observer is spared a call when the prompt reads the same as the one last reported.
    if (prompt == m_shownPrompt)
        return;
    m_shownPrompt = prompt;
    Changed();
}

void CCommandLine::Tell(const CString& line) {
    m_log.push_back(line);
    if (m_log.size() > kLogLines)
        m_log.pop_front();
    // Lines dropped from the front stay counted: after 501 lines the log holds 500 and this is
    // 501.
    ++m_logged;
    Changed();
}

bool CCommandLine::OnChar(char16_t ch) {
    // A space ends the line, but inside a text that a request takes.
    if (ch == u' ' && (m_input.empty() || !m_view.Input().TakesText()))
        return m_input.empty() ? EnterOnEmpty() : Submit();
    if (ch < 0x20 || ch == 0x7F)
        return false;
    m_input += ch;
    // Editing ends a walk through the history, so the next Up starts from the newest line again.
    m_walk = m_history.size();
    Changed();
    return true;
}

bool CCommandLine::OnKeyDown(UINT key) {
    switch (key) {
    case VK_RETURN:
        return m_input.empty() ? EnterOnEmpty() : Submit();
    case VK_BACK:
        if (!m_input.empty()) {
            // A character beyond the 16 bits goes whole.
            const bool pair =
                m_input.size() >= 2 && m_input.back() >= 0xDC00 && m_input.back() <= 0xDFFF;
            // U+1F600 is stored as D83D DE00; the last unit is a low surrogate, so two units go.
            // Cutting one would leave half a character.
            m_input.resize(m_input.size() - (pair ? 2 : 1));
            m_walk = m_history.size();
            Changed();
        }
        return true;
    case VK_ESCAPE:
        // The line empties, and the key goes on to cancel what waits.
        m_walk = m_history.size();
        if (!m_input.empty()) {
            m_input.clear();
            Changed();
        }
        return false;
    case VK_UP:
    case VK_DOWN:
        if (m_input.empty())
            return false;
        Walk(key == VK_UP ? -1 : 1);
        return true;
    case VK_TAB:
        Complete();
        return true;
    default:
        return false;
    }
}

// Typed text comes first, then a waiting request, then the menu, so a click submits what is on the
// line even while a request waits.
void CCommandLine::OnRightClick(POINT at) {
    if (!m_input.empty()) {
        Submit();
        return;
    }
    if (m_view.Input().inputState == Waiting) {
        m_view.Input().AnswerEmpty();
        return;
    }
    if (NothingRuns())
        if (CViewHost* host = m_view.GetHost())
            host->ShowContextMenu(at, ContextCommands());
}

std::vector<unsigned> CCommandLine::ContextCommands() const {
    std::vector<unsigned> commands;
    if (m_last != 0)
        commands.push_back(m_last);
    for (unsigned id : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_ZOOM_ALL, ID_ZOOM_WINDOW})
        commands.push_back(id);
    return commands;
}

bool CCommandLine::Submit() {
    // This has to be a copy: Trimmed gives a view into m_input, which is cleared next.
    const std::u16string line(Trimmed(m_input));
    m_input.clear();
    if (line.empty()) {
        Changed();
        return EnterOnEmpty();
    }
    // Logged before anything runs, while Prompt still gives the question this line answers. The
    // input is empty by now, so the observer called from Tell does not see the line twice.
    Tell(Prompt() + CString(u" ") + CString(line));
    if (m_history.empty() || m_history.back() != line)
        m_history.push_back(line);
    if (m_history.size() > kHistoryLines)
        m_history.erase(m_history.begin());
    m_walk = m_history.size();

    const CCommandInfo* command = FindCommandByName(CString(line).ToUtf8());
    CPointInput& input = m_view.Input();
    if (input.inputState == Waiting) {
        unsigned expected = 0;
        // The request sees the line first, so text that is both a valid answer and a command's
        // name counts as the answer. On a refusal, expected is the id of the message to show.
        if (input.AnswerTyped(line, expected))
            return true;
        // Not an answer, but a command: it runs inside the waiting one or
        // replaces it, as from the menu.
        if (command)
            Run(command->id);
        else
            Tell(LoadString(expected));
        return true;
    }
    if (command)
        Run(command->id);
    else
        Tell(CString::Formatted(LoadString(IDS_UNKNOWN_COMMAND), CString(line)));
    return true;
}

// Repeats the last command when nothing runs, and uses up the key even if there is none to repeat.
bool CCommandLine::EnterOnEmpty() {
    CPointInput& input = m_view.Input();
    if (input.inputState == Waiting) {
        // The keyboard cursor has a point to accept.
        if (input.keyCursorMoved)
            return false;
        input.AnswerEmpty();
        return true;
    }
    if (!NothingRuns())
        return false;
    if (m_last != 0) {
        Tell(Prompt() + CString(u" ") + NameOf(m_last));
        Run(m_last);
    }
    return true;
}

void CCommandLine::Run(unsigned id) {
    const CCommandInfo* row = FindCommand(id);
    // A refused command returns before NoteCommand, so trying it does not change what Enter
    // repeats.
    if (isEnabled && !isEnabled(id)) {
        Tell(CString::Formatted(LoadString(IDS_COMMAND_NOT_NOW), NameOf(id)));
        return;
    }
    // The prompt bar's buttons answer a request; they are not commands to repeat.
    if (row && row->promptButton < 0)
        NoteCommand(id);
    // At once, as an accelerator runs its command: keys typed ahead wait in
    // the queue for the command's first request.
    if (CMsgWnd* main = ThreadMessagePump().GetMainWnd())
        main->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void CCommandLine::Complete() {
    const std::string typed = Lower(CString(Trimmed(m_input)).ToUtf8());
    if (typed.empty())
        return;
    std::vector<std::string> names;
    for (const CCommandInfo& c : Commands()) {
        const std::string name = c.name;
        if (!name.empty() && Lower(name).rfind(typed, 0) == 0)
            names.push_back(name);
    }
    // unique removes only neighbouring duplicates, so the names must be sorted first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    if (names.empty()) {
        Tell(CString::Formatted(LoadString(IDS_NO_COMPLETION), CString(m_input)));
        return;
    }
    // Shrinks to the prefix shared by the matches. With LINE and LINETYPE, "li" becomes "LINE"; a
    // second Tab adds nothing, so both names are logged instead.
    std::string common = names.front();
    for (const std::string& name : names) {
        size_t n = 0;
        while (n < common.size() && n < name.size() && common[n] == name[n])
            ++n;
        common.resize(n);
    }
    if (common.size() > typed.size()) {
        m_input = CString(common).str();
        m_walk = m_history.size();
        Changed();
        return;
    }
    if (names.size() > 1) {
        std::string all;
        for (const std::string& name : names)
            all += (all.empty() ? "" : "  ") + name;
        Tell(CString(all));
    }
}

// With three history lines and "LI" typed, Up stores "LI" and shows entry 2, then 1. Down shows 2
// again, and one more reaches 3, the size, which brings "LI" back.
void CCommandLine::Walk(int step) {
    const size_t size = m_history.size();
    if (size == 0)
        return;
    if (m_walk >= size) {
        m_walk = size;
        m_beforeWalk = m_input;
    }
    if (step < 0) {
        if (m_walk == 0)
            return;
        m_input = m_history[--m_walk];
    } else {
        if (m_walk >= size)
            return;
        ++m_walk;
        m_input = m_walk == size ? m_beforeWalk : m_history[m_walk];
    }
    Changed();
}
