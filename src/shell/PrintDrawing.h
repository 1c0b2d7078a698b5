#pragma once

#include "qt/CairoPage.h"

class CKorvexCADDoc;
class QString;
class QWidget;

// The Save Drawing As types past the drawing file (1) and DXF (2).
constexpr int kSaveAsPdf = 3;
constexpr int kSaveAsSvg = 4;

// Qt's print preview of the drawing as DefaultPlotOptions lays it out, on
// the paper chosen in it, from which Qt's print dialog prints it.
void PrintDrawing(QWidget* parent, CKorvexCADDoc& doc);
// The drawing as DefaultPlotOptions lays it out, as a PDF or SVG page written
// the safe way; a failure is told to the user.
bool SavePage(CKorvexCADDoc& doc, const QString& path, PageFormat format);
