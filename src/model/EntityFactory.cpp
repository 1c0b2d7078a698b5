#include "model/Entity.h"

#include "platform/core/UserMessages.h"

#include <new>

CEntity* CreateEntity(unsigned code) {
    try {
        switch (code) {
        // Entity classes register their codes here as they are added.
        default:
            break;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    AfxMessageBox(CString::Formatted("Undetermined element code: %d", code), MB_OK);
    return nullptr;
}

CEntity* CloneEntity(const CEntity& e) {
    CEntity* copy = CreateEntity(static_cast<unsigned>(e.GetTypeCode()));
    // A failed creation passes on as null, so callers must test the result.
    if (copy)
        copy->CopyFrom(e);
    return copy;
}
