#pragma once

class CKorvexCADDoc;
class QWidget;

// Qt's print preview of the drawing's limits fit to the printer's paper,
// from which Qt's print dialog prints it.
void PrintDrawing(QWidget* parent, CKorvexCADDoc& doc);
