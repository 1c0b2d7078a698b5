#pragma once

#include "msg/MsgTypes.h"

class CCmdTarget;

// Asks the handlers whether a command is enabled and checked. The base class
// only records the answer; menu items and tool bar buttons derive from it to
// show the state.
class CCmdUI {
public:
    explicit CCmdUI(UINT id = 0) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool on = true);
    // 0 unchecked, 1 checked.
    virtual void SetCheck(int check = 1);

    // Routes the question through target. A command nobody answers for is
    // enabled exactly when some handler would run it (when disableIfNoHandler).
    void DoUpdate(CCmdTarget& target, bool disableIfNoHandler);

    bool IsEnabled() const { return m_enabled; }
    int GetCheck() const { return m_checked; }
    // Whether a handler set the check; a control nobody checks keeps its own.
    bool CheckChanged() const { return m_checkChanged; }

    UINT m_nID = 0;

private:
    bool m_enabled = true;
    bool m_enableChanged = false;
    int m_checked = 0;
    bool m_checkChanged = false;
};
