#pragma once

#include "core/UserMessages.h"
#include "msg/MessageBoxDialog.h"

#include <memory>

// Message boxes as modal dialogs on our loop: the question waits in DoModal
// while the queue keeps flowing, and a script answers it with a button's
// command. The window side gives the boxes their windows.
class CModalUserMessages : public IUserMessages {
public:
    int MessageBox(const CString& text, const CString& caption, unsigned type) override;

protected:
    // The box to run; this one has no window, which is all a script needs.
    virtual std::unique_ptr<CMessageBoxDialog> MakeBox(const CString& text, const CString& caption,
                                                       unsigned type);
};
