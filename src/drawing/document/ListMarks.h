#pragma once

#include "core/PtrList.h"
#include "drawing/document/DocumentObserver.h"

#include <cstddef>
#include <vector>

class CEntityList;

// Every kStride-th position of a document's entity list counted from its
// tail, so that a pass going back to front can start its threads anywhere
// in the list after a few steps; found again after any change to the list.
class CListMarks : public CDocumentObserver {
public:
    static constexpr std::size_t kStride = 1024;

    // The position fromTail entities before the tail (0: the tail itself).
    POSITION FromTail(const CEntityList& list, std::size_t fromTail);

    void OnEntityInserted(CEntity&, CEntity*) override { m_known = false; }
    void OnEntityRemoving(CEntity&, CEntity*) override { m_known = false; }
    void OnEntityMoved(CEntity&, CEntity*, CEntity*) override { m_known = false; }
    void OnEntitiesReplacing() override { m_known = false; }
    void OnEntitiesReplaced() override { m_known = false; }

private:
    std::vector<POSITION> m_marks;
    bool m_known = false;
};
