#pragma once

#include "core/UserMessages.h"
#include "msg/MsgWnd.h"

#include <functional>

// A modal dialog on our own message loop. DoModal shows the dialog and pumps
// our queue until EndDialog, so posted messages, timers and a test's script
// are served while it is open, and a script answers it as a user would: with
// the command of the button pressed, posted to the dialog. The window itself
// belongs to the window side, which overrides ShowDialogWindow.
class CDialog : public CMsgWnd {
public:
    // OK and Cancel end the dialog through OnOK and OnCancel.
    CDialog();

    // Runs the dialog: OnInitDialog, the window shown, the nested loop until
    // EndDialog, the window hidden. Gives EndDialog's result, -1 when
    // OnInitDialog refuses, and IDCANCEL when the loop ends first (the quit
    // message, or a script that has run out).
    int DoModal();
    // Ends the running dialog with result once the current message is handled.
    void EndDialog(int result);
    // Open and not yet ended.
    bool IsRunning() const { return m_running && !m_ended; }

    // The innermost dialog that is running, or null.
    static CDialog* ActiveDialog();
    // Runs then once no dialog is open any more (at once when none is); owner
    // serves to take it back with ForgetWhenNoneOpen.
    static void WhenNoneOpen(const void* owner, std::function<void()> then);
    static void ForgetWhenNoneOpen(const void* owner);

protected:
    // Fills the dialog before it shows; false ends it at once.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // Shows or hides the dialog's window; without a window, nothing.
    virtual void ShowDialogWindow(bool show) {}

private:
    bool m_running = false;
    bool m_ended = false;
    int m_result = IDCANCEL;
    CDialog* m_outer = nullptr;
};
