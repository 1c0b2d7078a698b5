/*
 * Lays a drawing out with LayOutPage and replays it through DrawPage onto whichever surface makes
 * the file: our PDF writer, cairo or a QPainter. A layout that fails ends each export before
 * anything is drawn. For Qt's devices SetPageSize comes first, then the painter begins, then
 * PaintPage draws, since the painter takes its page from the device.
 */
#include "qt/PageExport.h"

#include "drawing/document/KorvexCADDoc.h"
#include "qt/PainterPage.h"
#include "qt/PdfPage.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

bool ExportPage(CKorvexCADDoc& doc, const CPlotOptions& options, PageFormat format,
                const PagePut& put, std::string& error) {
    CPageLayout layout;
    if (!LayOutPage(doc, options, layout, error))
        return false;
    const auto draw = [&](CVectorSurface& page) {
        DrawPage(doc, layout, options.monochrome, page);
    };
    const bool drawn = format == PageFormat::pdf
                           ? DrawPdfPage(layout.widthMm, layout.heightMm, draw, put)
                           : DrawCairoPage(format, layout.widthMm, layout.heightMm, draw, put);
    // A PDF that fails has already sent its header, and perhaps some streams, to put, so what the
    // caller received is not a whole file.
    if (!drawn)
        error = "the page could not be drawn";
    return drawn;
}

bool ExportPage(CKorvexCADDoc& doc, const CPlotOptions& options, PageFormat format,
                std::string& bytes, std::string& error) {
    bytes.clear();
    // The lambda converts to PagePut and not to std::string, so this picks the overload above.
    return ExportPage(
        doc, options, format,
        [&bytes](const char* data, std::size_t size) { bytes.append(data, size); }, error);
}

void SetPageSize(QPagedPaintDevice& device, const CPlotOptions& options) {
    double w = options.paperWidthMm, h = options.paperHeightMm;
    // Both sizes must be above zero to count: 300 by 0, or a NaN, asks PaperSize for options.paper
    // instead.
    if (!(w > 0 && h > 0))
        PaperSize(options.paper, w, h);
    device.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Millimeter));
    device.setPageOrientation(options.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool PaintPage(CKorvexCADDoc& doc, const CPlotOptions& options, QPagedPaintDevice& device,
               QPainter& painter, std::string& error) {
    CPageLayout layout;
    if (!LayOutPage(doc, options, layout, error))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // Full-page coordinates, whatever margins the printer keeps.
    const QRect paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
    const QRect printable = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // The painter's origin is the corner of the printable area, so it moves back by the margin: 5
    // mm at 254 dpi is 50 dots, a shift of -50 each way.
    painter.translate(paper.topLeft() - printable.topLeft());
    CPainterPage page(painter, device.logicalDpiX() / 25.4);
    DrawPage(doc, layout, options.monochrome, page);
    return true;
}

bool ExportPdfWithCairo(CKorvexCADDoc& doc, const CPlotOptions& options, std::string& bytes,
                        std::string& error) {
    CPageLayout layout;
    if (!LayOutPage(doc, options, layout, error))
        return false;
    return DrawCairoPage(
        PageFormat::pdf, layout.widthMm, layout.heightMm,
        [&](CVectorSurface& page) { DrawPage(doc, layout, options.monochrome, page); }, bytes);
}

bool ExportPdfWithQt(CKorvexCADDoc& doc, const CPlotOptions& options, std::string& bytes,
                     std::string& error) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // PaintPage scales by this: 1200 / 25.4 is about 47.24 dots to a millimetre.
        writer.setResolution(1200);
        SetPageSize(writer, options);
        QPainter painter;
        if (!painter.begin(&writer)) {
            error = "the page could not be drawn";
            return false;
        }
        if (!PaintPage(doc, options, writer, painter, error))
            return false;
        // Ending the painter writes the rest of the PDF, so data is complete only from here on.
        painter.end();
    }
    bytes.assign(data.constData(), static_cast<size_t>(data.size()));
    return true;
}
