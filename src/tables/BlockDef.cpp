/*
 * Deletes the table's blocks, then empties it so no freed pointer stays.
 */
#include "tables/BlockDef.h"

void CBlockTable::DeleteAll() {
    for (auto it = begin(); it != end(); ++it)
        delete it.value();
    RemoveAll();
}
