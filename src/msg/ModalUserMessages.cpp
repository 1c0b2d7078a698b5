/*
 * Builds a box through the overridable MakeBox, runs it modally and returns DoModal's result as
 * the answer; the box lives only for that call.
 */
#include "msg/ModalUserMessages.h"

int CModalUserMessages::MessageBox(const CString& text, const CString& caption, unsigned type) {
    std::unique_ptr<CMessageBoxDialog> box = MakeBox(text, caption, type);
    return box->DoModal();
}

std::unique_ptr<CMessageBoxDialog>
CModalUserMessages::MakeBox(const CString& text, const CString& caption, unsigned type) {
    return std::make_unique<CMessageBoxDialog>(text, caption, type);
}
