#pragma once

#include "core/String.h"
#include "msg/Dialog.h"

#include <vector>

// A message box as a modal dialog: its text, caption and MB_ type, and the
// answers its buttons give. A button's command ends the box with that
// answer; Cancel (Escape, closing the window) gives the escape answer.
class CMessageBoxDialog : public CDialog {
public:
    CMessageBoxDialog(CString text, CString caption, unsigned type);

    const CString& Text() const { return m_text; }
    const CString& Caption() const { return m_caption; }
    unsigned Type() const { return m_type; }
    // IDOK, IDCANCEL, IDYES, IDNO as the buttons stand, left to right.
    std::vector<int> Buttons() const { return ButtonsOf(m_type); }
    static std::vector<int> ButtonsOf(unsigned type);
    // What Escape answers: Cancel where the box has it, OK on a box with
    // only that, No on a Yes/No box.
    int EscapeAnswer() const { return EscapeAnswerOf(m_type); }
    static int EscapeAnswerOf(unsigned type);

protected:
    void OnOK() override;
    void OnCancel() override;

private:
    CString m_text;
    CString m_caption;
    unsigned m_type;
};
