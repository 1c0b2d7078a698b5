#pragma once

#include "core/Archive.h"

#include <cstdint>
#include <vector>

class CKorvexCADDoc;
class CLayer;
class CLinetype;
class CTextStyle;

// The drawing file refers to table records by their place in the file. While a
// file is read, this maps each ordinal to its record (null once a later record
// of the same name displaced it) and bounds how deep entity lists may nest.
class CDrawingFileOrdinals : public CArchiveContext {
public:
    // Deeper nesting of block references than any drawing needs: a hostile
    // file must not run the reader out of stack.
    static constexpr int kMaxListDepth = 64;

    std::vector<CLinetype*> linetypes;
    std::vector<CLayer*> layers;
    std::vector<CTextStyle*> styles;
    // The type code of the entity whose private list is being read, 0 at the top.
    int ownerType = 0;
    int depth = 0;

    // From the fileIndex fields of the document's records, for a list read
    // outside the drawing reader.
    static CDrawingFileOrdinals FromDocument(const CKorvexCADDoc& doc);
    // The reader's ordinals, or null.
    static CDrawingFileOrdinals* Of(const CArchive& ar) {
        return dynamic_cast<CDrawingFileOrdinals*>(ar.m_pContext);
    }
};
