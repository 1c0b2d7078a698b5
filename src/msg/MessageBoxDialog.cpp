#include "msg/MessageBoxDialog.h"

#include <algorithm>

CMessageBoxDialog::CMessageBoxDialog(CString text, CString caption, unsigned type)
    : m_text(std::move(text)), m_caption(std::move(caption)), m_type(type) {
    for (int answer : Buttons()) {
        if (answer != IDOK && answer != IDCANCEL)
            MapCommand(static_cast<UINT>(answer), [this, answer] { EndDialog(answer); });
    }
}

std::vector<int> CMessageBoxDialog::ButtonsOf(unsigned type) {
    switch (type & 0x0Fu) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    default:
        return {IDOK};
    }
}

int CMessageBoxDialog::EscapeAnswerOf(unsigned type) {
    switch (type & 0x0Fu) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

void CMessageBoxDialog::OnOK() {
    // A box without an OK button ignores it.
    std::vector<int> buttons = Buttons();
    if (std::find(buttons.begin(), buttons.end(), IDOK) != buttons.end())
        EndDialog(IDOK);
}

void CMessageBoxDialog::OnCancel() {
    EndDialog(EscapeAnswer());
}
