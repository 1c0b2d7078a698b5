#pragma once

#include "core/String.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CKorvexCADDoc;

// What an import left out: entity kinds by count in the order first met, and
// the blocks cut where they would have inserted themselves.
struct CDxfImportReport {
    std::vector<std::pair<std::string, long long>> leftOut;
    std::vector<CString> cutBlocks;
    // What the file lacked or held out of place that peers accept: each a
    // clause ("its missing EOF was supplied").
    std::vector<std::string> mended;

    void LeaveOut(std::string_view kind);
    long long LeftOut(std::string_view kind) const;
    // "12 HATCH and 3 3DSOLID entities could not be imported.", a sentence
    // on cut blocks and one on what was mended, on one line; empty when
    // nothing was left out or mended.
    CString Summary() const;
};

// Reads an ASCII or binary DXF file's layers, linetypes, text styles, blocks,
// limits and model-space entities, in drawing order, into doc, which must be
// fresh (its contents are replaced). A file that is not DXF, breaks off inside
// a section or goes past a limit raises CArchiveException with the reason in
// words; on failure doc holds a partial drawing: read into a document you can
// drop.
// passed, when given, hears now and then how far the import has read.
void ImportDxf(std::string_view bytes, CKorvexCADDoc& doc, CDxfImportReport& report,
               const std::function<void(size_t)>& passed = {});

// How the ENTITIES section of a large ASCII file is shared out: stretches of
// about chunkBytes read by that many threads (0: one fewer than the usable
// cores) while the entities are taken in file order, once at least leastBytes
// are left. The drawing is the same, byte for byte, as from one thread.
struct CDxfSplit {
    unsigned threads = 0;
    size_t chunkBytes = 64 * 1024;
    size_t leastBytes = 4 * 1024 * 1024;
};
void ImportDxf(std::string_view bytes, CKorvexCADDoc& doc, CDxfImportReport& report,
               const CDxfSplit& split, const std::function<void(size_t)>& passed = {});

// The file at the path (the system's bytes) is a regular file holding DXF.
bool IsDxfFile(const std::string& osPath);
// ImportDxf of a regular file, mapped into memory and read no further than the
// size it had when opened. Raises CFileException when it cannot be opened.
void ImportDxfFile(const std::string& osPath, CKorvexCADDoc& doc, CDxfImportReport& report);
