#pragma once

class CKorvexCADDoc;
class CLayer;
class QWidget;

// The layer manager in its window, run modally on our loop. Every change is
// made on the drawing's layer table at once; gives the current layer the
// user left it with.
CLayer* RunLayerDialog(QWidget* parent, CKorvexCADDoc& doc, CLayer* currentLayer,
                       bool highResolution);
