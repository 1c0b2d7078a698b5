#include "shell/PrintDrawing.h"

#include "document/KorvexCADDoc.h"
#include "platform/qt/PageExport.h"

#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

void PrintDrawing(QWidget* parent, CKorvexCADDoc& doc) {
    CPlotOptions options;
    options.area = PlotArea::limits;
    const CDrawingSettings& s = doc.m_settings;
    options.landscape = s.limitsMax.x - s.limitsMin.x > s.limitsMax.y - s.limitsMin.y;
    QPrinter printer(QPrinter::HighResolution);
    SetPageSize(printer, options);
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* device) {
        // The paper chosen in the dialog decides the fit.
        const QSizeF paper = device->pageLayout().pageSize().size(QPageSize::Millimeter);
        CPlotOptions chosen = options;
        chosen.landscape = device->pageLayout().orientation() == QPageLayout::Landscape;
        chosen.paperWidthMm = paper.width();
        chosen.paperHeightMm = paper.height();
        QPainter painter(device);
        std::string error;
        PaintPage(doc, chosen, *device, painter, error);
    });
    preview.exec();
}
