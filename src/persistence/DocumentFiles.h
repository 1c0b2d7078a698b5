#pragma once

#include "core/String.h"
#include "core/Types.h"

#include <functional>

class CFileException;
class CKorvexCADDoc;

// The framework's file commands for a drawing, without any window: the shell
// asks for paths and calls these.

// The two formats of the save dialog, by filter index (1-based).
enum SaveFormat : int { kSaveNative = 1, kSaveDxf = 2 };

constexpr const char16_t* kDrawingExtension = u"korvexDWG";
constexpr const char16_t* kSaveAsFilter =
    u"KorvexCAD Drawing (*.korvexDWG)|*.korvexDWG|DXF Drawing (*.dxf)|*.dxf||";

// Reads the file (a drawing or a DXF file) into a fresh document and, only when
// that succeeded, lets the
// open drawing take its contents, path and title, unmodified; what a DXF import
// left out is told in one message. A failure tells
// the user ("Unexpected file format." for a broken file, "Failed to open
// document." otherwise) and leaves the open drawing as it was.
BOOL OpenDrawingFile(CKorvexCADDoc& doc, const CString& path);
// As OpenDrawingFile, without telling anyone: the batch tool and the Insert
// command report in their own way. message receives the text the user would
// see, reason the system's words for the failure ("" when it gave none).
// A DXF file (known by its content) is imported: the document then has no path,
// so that Save asks for a name, and its title is the file's name; notice
// receives what the import left out, empty when it took everything.
BOOL ReadDrawingFile(CKorvexCADDoc& doc, const CString& path, CString* message = nullptr,
                     CString* reason = nullptr, CString* notice = nullptr);
// The system's words for a file error, "" when it gave none.
CString FileErrorReason(const CFileException& e);
// A message box's text: the message, then on a line of its own the file and
// the system's reason, when there is one.
CString WithReason(const CString& message, const CString& path, const CString& reason);

// Writes the native file in place of the one at the path; on success the path
// becomes the document's and the modified flag is cleared. Reports "Failed to
// save document." on failure, with the system's reason, and the file on disk is
// then untouched.
BOOL SaveDrawingFile(CKorvexCADDoc& doc, const CString& path);
// Writes the DXF export; the document's path, title and modified flag stay.
// Reports "Invalid filename." when the file cannot be created, "Failed to save
// document." when writing fails; the file on disk is then untouched.
BOOL ExportDxfFile(CKorvexCADDoc& doc, const CString& path);
// Save As with the dialog's answer: the path and the filter index chosen.
BOOL SaveDrawingAs(CKorvexCADDoc& doc, const CString& path, int filterIndex);
// "Save Drawing": to the document's path; a document without one asks for a
// path and format as Save As does (askSaveAs returns false when cancelled).
using AskSaveAs = std::function<bool(const CString& proposed, CString& path, int& filterIndex)>;
BOOL SaveDrawing(CKorvexCADDoc& doc, const AskSaveAs& askSaveAs);
// The name the Save As dialog proposes: the path, else the title with the
// drawing extension.
CString ProposedSaveAsName(const CKorvexCADDoc& doc);

// Moves the whole contents of from (tables in their order, blocks, settings,
// entities) into to, whose own contents are destroyed; from ends empty.
void TakeDrawingContents(CKorvexCADDoc& to, CKorvexCADDoc& from);
