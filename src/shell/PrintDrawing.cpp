/*
 * Puts the drawing on paper or into a page file, both starting from DefaultPlotOptions. Printing
 * paints afresh through PaintPage whenever the preview asks for its pages. Saving has ExportPage
 * build the whole page in memory first and starts on the file only once that has succeeded.
 */
#include "shell/PrintDrawing.h"

#include "core/Archive.h"
#include "core/Exceptions.h"
#include "core/String.h"
#include "core/UserMessages.h"
#include "drawing/document/KorvexCADDoc.h"
#include "persistence/DocumentFiles.h"
#include "persistence/SafeFileWriter.h"
#include "qt/PageExport.h"
#include "shell/QtStrings.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QString>

#include <exception>
#include <string>

void PrintDrawing(QWidget* parent, CKorvexCADDoc& doc) {
    const CPlotOptions options = DefaultPlotOptions(doc);
    QPrinter printer(QPrinter::HighResolution);
    SetPageSize(printer, options);
    QPrintPreviewDialog preview(&printer, parent);
    // The lambda holds references to locals of this function; they stay valid because exec() below
    // returns only when the dialog is finished.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* device) {
        // The paper chosen in the dialog decides the fit.
        const QSizeF paper = device->pageLayout().pageSize().size(QPageSize::Millimeter);
        CPlotOptions chosen = options;
        // pageSize() ignores orientation: A4 turned to landscape still gives 210 by 297 here, and
        // only this flag tells that it is turned.
        chosen.landscape = device->pageLayout().orientation() == QPageLayout::Landscape;
        chosen.paperWidthMm = paper.width();
        chosen.paperHeightMm = paper.height();
        QPainter painter(device);
        std::string error;
        PaintPage(doc, chosen, *device, painter, error);
    });
    preview.exec();
}

bool SavePage(CKorvexCADDoc& doc, const QString& path, PageFormat format) {
    std::string bytes, error;
    CString reason;
    bool ok = ExportPage(doc, DefaultPlotOptions(doc), format, bytes, error);
    if (ok) {
        try {
            WriteFileSafely(path.toStdString(),
                            [&](CArchive& ar) { ar.Write(bytes.data(), bytes.size()); });
        } catch (const CFileException& e) {
            ok = false;
            reason = FileErrorReason(e);
        } catch (const std::exception&) {
            ok = false;
        }
    } else {
        reason = CString(error);
    }
    // A failed export gives its own error text, a file error its reason; any other exception
    // leaves the reason empty.
    if (!ok)
        AfxMessageBox(WithReason(CString("Failed to save document."), FromQString(path), reason),
                      MB_OK | MB_ICONEXCLAMATION);
    return ok;
}
