#pragma once

#include "core/String.h"

// Buttons, icons and answers of a message box, by the numbers our callers use.
enum : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = MB_ICONSTOP,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Whoever can show the user a message: the window, the batch tool, a test.
class IUserMessages {
public:
    virtual ~IUserMessages() = default;
    // type holds one MB_ button set and at most one MB_ICON value; returns the answer.
    virtual int MessageBox(const CString& text, const CString& caption, unsigned type) = 0;
};

// The service in use; without one, messages go to standard error and the
// answer is the box's first button.
void SetUserMessages(IUserMessages* service);
IUserMessages* GetUserMessages();
int AfxMessageBox(const CString& text, unsigned type = MB_OK);

// The default answer of a box nobody can see.
int DefaultAnswer(unsigned type);
