#pragma once

#include "display/PageLayout.h"
#include "qt/CairoPage.h"
#include "qt/PdfPage.h"

#include <string>

class CKorvexCADDoc;
class QPagedPaintDevice;
class QPainter;

// The drawing laid out by options as one page of PDF (our own writer) or SVG
// (cairo's).
// False, with the reason, when it cannot be laid out or drawn. The file goes
// to put as it is drawn.
bool ExportPage(CKorvexCADDoc& doc, const CPlotOptions& options, PageFormat format,
                const PagePut& put, std::string& error);
// The same file in memory.
bool ExportPage(CKorvexCADDoc& doc, const CPlotOptions& options, PageFormat format,
                std::string& bytes, std::string& error);
// The same PDF drawn by cairo and by Qt's own PDF writer, which are
// measured against ours.
bool ExportPdfWithCairo(CKorvexCADDoc& doc, const CPlotOptions& options, std::string& bytes,
                        std::string& error);
bool ExportPdfWithQt(CKorvexCADDoc& doc, const CPlotOptions& options, std::string& bytes,
                     std::string& error);
// The page onto a printer or a preview already set up, its page size set from
// the options; painter is active on device.
bool PaintPage(CKorvexCADDoc& doc, const CPlotOptions& options, QPagedPaintDevice& device,
               QPainter& painter, std::string& error);
// Sets the device's page size and orientation from the options.
void SetPageSize(QPagedPaintDevice& device, const CPlotOptions& options);
