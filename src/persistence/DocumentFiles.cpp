/*
 * Opens, saves and exports drawings by path and turns failures into message texts for the user.
 * Opening reads into a fresh document, and TakeDrawingContents moves the result into the open one
 * only after the read has succeeded. Saving and exporting both write through WriteFileSafely but
 * differ afterwards: a native save sets the document's path and clears its modified flag, an
 * export touches neither. Errors reach these functions as exceptions, which they catch and answer
 * with FALSE.
 */
#include "persistence/DocumentFiles.h"

#include "core/Archive.h"
#include "core/Exceptions.h"
#include "core/File.h"
#include "core/OsPath.h"
#include "core/UserMessages.h"
#include "drawing/document/KorvexCADDoc.h"
#include "persistence/DrawingFile.h"
#include "persistence/DxfDrawingExport.h"
#include "persistence/DxfImport.h"
#include "persistence/SafeFileWriter.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr const char* kUnexpectedFormat = "Unexpected file format.";
constexpr const char* kFailedToOpen = "Failed to open document.";
constexpr const char* kFailedToSave = "Failed to save document.";
constexpr const char* kInvalidFilename = "Invalid filename.";

// Entries of one map moved to another in the same iteration order: a new key
// goes to the head of its chain, so each chain is filled from its tail.
template <class Map> void MoveEntries(Map& to, Map& from) {
    std::vector<std::pair<CString, decltype(from.Find(CString()))>> entries;
    for (auto it = from.begin(); it != from.end(); ++it)
        entries.emplace_back(it.key(), it.value());
    // A chain that iterates as A, B, C is entered as C, B, A, so head insertion gives A, B, C
    // again.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        to.SetAt(it->first, it->second);
    // Until here both maps hold the same record pointers; emptying from leaves to as their one
    // holder.
    from.RemoveAll();
}

// Tells a path that cannot be created from a write that fails later, as on a full disk;
// ExportDxfFile words its message by the answer.
bool IsCreateFailure(const CFileException& e) {
    return e.m_cause == CFileException::fileNotFound || e.m_cause == CFileException::accessDenied ||
           e.m_osError == EINVAL || e.m_osError == EISDIR;
}

void TellSaveFailure(const char* message, const CString& path, const CString& reason) {
    AfxMessageBox(WithReason(CString(message), path, reason), MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CString FileErrorReason(const CFileException& e) {
    return e.m_osError ? CString(std::strerror(e.m_osError)) : CString();
}

// An empty reason also drops the path, so the message stands alone; otherwise the box shows the
// message and, on a second line, "path: reason".
CString WithReason(const CString& message, const CString& path, const CString& reason) {
    if (reason.IsEmpty())
        return message;
    return message + CString(u"\n") + path + CString(u": ") + reason;
}

// Records and entities are moved, not copied, so the pointers between them (a layer's linetype,
// the current layer in the settings) stay good in the new document.
void TakeDrawingContents(CKorvexCADDoc& to, CKorvexCADDoc& from) {
    to.DeleteContents();
    auto move = [&](DocTable table, auto& into, auto& out) {
        from.ChangeTable(table, [&] { to.ChangeTable(table, [&] { MoveEntries(into, out); }); });
    };
    move(DocTable::linetypes, to.m_linetypes, from.m_linetypes);
    move(DocTable::layers, to.m_layers, from.m_layers);
    move(DocTable::textStyles, to.m_textStyles, from.m_textStyles);
    move(DocTable::blocks, to.m_blocks, from.m_blocks);
    CEntityList entities(true);
    from.ReleaseEntities(entities);
    to.ReplaceEntities(entities);
    to.ChangeSettings([&](CDrawingSettings& s) { s = from.m_settings; });
    from.m_selection.RemoveAll();
    // Comes after the copy above: from must not keep pointers to current records that to now
    // holds.
    from.ChangeSettings([](CDrawingSettings& s) { s.Reset(); });
}

BOOL ReadDrawingFile(CKorvexCADDoc& doc, const CString& path, CString* message, CString* reason,
                     CString* notice) {
    auto fail = [&](const char* text, const CString& why = CString()) {
        if (message)
            *message = text;
        if (reason)
            *reason = why;
        return FALSE;
    };
    try {
        auto fresh = std::make_unique<CKorvexCADDoc>();
        const std::string osPath = PathToOs(path);
        const bool dxf = IsDxfFile(osPath);
        CDxfImportReport report;
        if (dxf) {
            ImportDxfFile(osPath, *fresh, report);
        } else {
            CFile file(osPath, CFile::modeRead);
            CArchive ar(file, CArchive::load);
            ReadDrawing(ar, *fresh);
        }
        // The first change to doc. An exception thrown before this line leaves the open drawing
        // untouched, since only fresh was being filled.
        TakeDrawingContents(doc, *fresh);
        if (dxf) {
            // Never saved over the DXF unasked: Save asks for a name.
            doc.SetPathName(CString());
            const CString name = path.Mid(path.ReverseFind(u'/') + 1);
            const int dot = name.ReverseFind(u'.');
            // "plan.v2.dxf" becomes "plan.v2". A name without a dot, or with its only dot in front
            // as in ".dxf", is kept whole.
            doc.SetTitle(dot > 0 ? name.Left(dot) : name);
        } else {
            doc.SetPathName(path);
        }
        if (notice)
            *notice = report.Summary();
        doc.MarkModified(FALSE);
        // Every view shows another drawing now.
        for (CView* v : doc.GetViews())
            v->DropBackBuffer();
        return TRUE;
    } catch (const CArchiveException& e) {
        // A DXF refusal says what it met, as the system's reason would.
        return fail(kUnexpectedFormat, e.m_reason);
    } catch (const CFileException& e) {
        return fail(kFailedToOpen, FileErrorReason(e));
    } catch (const std::exception&) {
        return fail(kFailedToOpen);
    }
}

BOOL OpenDrawingFile(CKorvexCADDoc& doc, const CString& path) {
    CString message, reason, notice;
    if (ReadDrawingFile(doc, path, &message, &reason, &notice)) {
        if (!notice.IsEmpty())
            AfxMessageBox(notice, MB_OK | MB_ICONINFORMATION);
        return TRUE;
    }
    AfxMessageBox(WithReason(message, path, reason), MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL SaveDrawingFile(CKorvexCADDoc& doc, const CString& path) {
    try {
        WriteFileSafely(PathToOs(path), [&](CArchive& ar) { WriteDrawing(ar, doc); });
    } catch (const CFileException& e) {
        TellSaveFailure(kFailedToSave, path, FileErrorReason(e));
        return FALSE;
    } catch (const std::exception&) {
        AfxMessageBox(kFailedToSave, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Reached only when WriteFileSafely did not throw, so a failed save keeps the old path and the
    // modified flag.
    doc.SetPathName(path);
    doc.SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL ExportDxfFile(CKorvexCADDoc& doc, const CString& path) {
    try {
        WriteFileSafely(PathToOs(path), [&](CArchive& ar) { ExportDxf(ar, doc); });
    } catch (const CFileException& e) {
        TellSaveFailure(IsCreateFailure(e) ? kInvalidFilename : kFailedToSave, path,
                        FileErrorReason(e));
        return FALSE;
    } catch (const std::exception&) {
        AfxMessageBox(kFailedToSave, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

BOOL SaveDrawingAs(CKorvexCADDoc& doc, const CString& path, int filterIndex) {
    // Only kSaveDxf exports; every other index saves in the native format.
    if (filterIndex == kSaveDxf)
        return ExportDxfFile(doc, path);
    return SaveDrawingFile(doc, path);
}

BOOL SaveDrawing(CKorvexCADDoc& doc, const AskSaveAs& askSaveAs) {
    if (!doc.GetPathName().IsEmpty())
        return SaveDrawingFile(doc, doc.GetPathName());
    CString path;
    int filterIndex = kSaveNative;
    // An empty askSaveAs counts as a cancelled dialog: FALSE, without a message.
    if (!askSaveAs || !askSaveAs(ProposedSaveAsName(doc), path, filterIndex))
        return FALSE;
    return SaveDrawingAs(doc, path, filterIndex);
}

CString ProposedSaveAsName(const CKorvexCADDoc& doc) {
    if (!doc.GetPathName().IsEmpty())
        return doc.GetPathName();
    return doc.GetTitle() + CString(u".") + CString(kDrawingExtension);
}
