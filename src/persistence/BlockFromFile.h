#pragma once

#include "core/String.h"
#include "drawing/document/KorvexCADDoc.h"

#include <memory>

class CInsertEntity;

// Gives every numbered anonymous block of source (free-line group, dimension,
// hatch) whose name doc has too a number of its prefix free in both, and
// renames source's references to it.
void RenameClashingAnonymousBlocks(const CKorvexCADDoc& doc, CKorvexCADDoc& source);
// Gives source's references to blocks doc defines (numbered anonymous blocks aside)
// doc's definitions, at any depth and inside source's own blocks too, so what
// comes over shows as doc defines it.
void TakeDefinitionsOf(const CKorvexCADDoc& doc, CKorvexCADDoc& source);

// Another drawing file taken as a block by the Insert command. The file is
// read into a document of its own, so the open drawing is never disturbed
// until the block is defined in it.
class CBlockFromFile {
public:
    enum Outcome { kReady, kCancelled, kFailed };

    // The block's name: the file name without folder (after the last "\\" or
    // "/") and extension.
    static CString BlockNameOf(const CString& path);

    // When the drawing has a block of that name, asks whether to reload it:
    // Cancel ends, No takes the existing definition, Yes reads the file. A
    // file that cannot be read is told about and ends the loading. Loaded
    // references to blocks the drawing has use the drawing's definitions;
    // numbered anonymous blocks whose names clash are renamed to a number free
    // in both.
    // The question's text comes from the caller, "%s" standing for the name.
    Outcome Prepare(CKorvexCADDoc& doc, const CString& path,
                    const CString& reloadQuestion = CString(kReloadQuestion));
    // A block of the drawing by name, taken as a No to that question takes it;
    // kFailed when the drawing has no such block.
    Outcome PrepareBlock(CKorvexCADDoc& doc, const CString& name);

    static constexpr const char* kReloadQuestion =
        "The block %s is already defined!\n\nDo you want to reload it?";

    const CString& Name() const { return m_name; }
    bool IsReload() const { return m_reload; }
    // The block's entities, relative to its base point, and its tables.
    CKorvexCADDoc& Source() { return *m_source; }

    // Once the first reference is placed: enters the file's blocks the drawing
    // lacks, (re)defines the block, adopts what its entities use into the
    // drawing's tables and, on a reload, rebuilds the references to it.
    CBlockDef* Define(CKorvexCADDoc& doc);
    // Gives a new reference to the block its copy of the entities, adopted
    // into the drawing's tables and placed by the reference's fields.
    static void FillReference(CKorvexCADDoc& doc, const CBlockDef& def, CInsertEntity& ref);

private:
    void TakeExisting(const CBlockDef& def);

    CString m_name;
    bool m_reload = false;
    std::unique_ptr<CKorvexCADDoc> m_source;
};
