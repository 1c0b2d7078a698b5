/*
 * Keeps the table the sole owner of its definitions: each is created, replaced and destroyed here
 * under its upper-cased name, while the definition itself keeps the spelling it was given.
 */
#include "drawing/tables/BlockDef.h"

void CBlockTable::DeleteAll() {
    for (auto it = begin(); it != end(); ++it)
        delete it.value();
    RemoveAll();
}

CBlockDef* CBlockTable::FindBlock(const CString& name) const {
    return Find(name.Upper());
}

void CBlockTable::DeleteBlock(const CString& name) {
    const CString key = name.Upper();
    if (CBlockDef* def = Find(key)) {
        // Unlinked first, so the table does not hold a dangling pointer.
        RemoveKey(key);
        delete def;
    }
}

CBlockDef* CBlockTable::CreateBlock(const CString& name, const CEntityList& entities,
                                    const CPoint2D& basePoint, const CPoint2D& frameSize) {
    // Cloned before the old definition goes: the entities may be its own.
    auto* def = new CBlockDef(name, basePoint, frameSize);
    def->entities.CopyAllFrom(entities);
    DeleteBlock(name);
    SetAt(name.Upper(), def);
    return def;
}

void CBlockTable::CopyMissingBlocks(const CBlockTable& other) {
    for (auto it = other.begin(); it != other.end(); ++it) {
        const CBlockDef* def = it.value();
        // A definition already here wins over the other table's.
        if (!FindBlock(def->name))
            CreateBlock(def->name, def->entities, def->basePoint, def->frameSize);
    }
}
