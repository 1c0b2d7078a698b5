#pragma once

#include "core/NameMap.h"
#include "core/Object.h"
#include "core/String.h"
#include "drawing/document/EntityList.h"
#include "geometry/Point2D.h"

// A named group of entities that block references place in the drawing. Its
// entities are relative to basePoint (the base point is at the origin).
class CBlockDef : public CObject {
public:
    CBlockDef() = default;
    CBlockDef(const CString& name, const CPoint2D& basePoint, const CPoint2D& frameSize)
        : basePoint(basePoint), frameSize(frameSize), name(name) {}
    CBlockDef(const CBlockDef&) = delete;
    CBlockDef& operator=(const CBlockDef&) = delete;

    CPoint2D basePoint;
    CPoint2D frameSize;
    CString name;
    CEntityList entities{true};
};

// Upper-cased name -> definition, owning its definitions. Block names are
// case-insensitive: every operation upper-cases the name it is given.
class CBlockTable : public CNameMap<CBlockDef> {
public:
    ~CBlockTable() override { DeleteAll(); }
    void DeleteAll();

    CBlockDef* FindBlock(const CString& name) const;
    // Removes and destroys the definition, if there is one.
    void DeleteBlock(const CString& name);
    // Replaces any definition of that name by one holding clones of the
    // entities; the definition keeps the name as passed.
    CBlockDef* CreateBlock(const CString& name, const CEntityList& entities,
                           const CPoint2D& basePoint, const CPoint2D& frameSize);
    // Creates here every definition of the other table whose name is missing.
    void CopyMissingBlocks(const CBlockTable& other);
};
