/*
 * Sends message boxes to one registered service, which is not owned here and must outlive its
 * registration.
 */
#include "core/UserMessages.h"

#include <cstdio>

namespace {
IUserMessages* g_service = nullptr;
}

void SetUserMessages(IUserMessages* service) {
    g_service = service;
}
IUserMessages* GetUserMessages() {
    return g_service;
}

int DefaultAnswer(unsigned type) {
    // The low four bits hold the button set, so icon bits don't change the answer.
    switch (type & 0x0F) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    default:
        return IDOK;
    }
}

int AfxMessageBox(const CString& text, unsigned type) {
    if (g_service)
        return g_service->MessageBox(text, CString(u"korvexCAD"), type);
    std::fprintf(stderr, "korvexCAD: %s\n", text.ToUtf8().c_str());
    return DefaultAnswer(type);
}
