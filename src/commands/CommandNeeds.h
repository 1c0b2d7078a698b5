#pragma once

class CKorvexCADDoc;

// Whether what the command's catalogue row needs (a drawing, entities, a
// selection) is there; drawing is the drawing that shows, null for none. An
// uncatalogued id needs nothing. The frame asks it before any handler, so a
// command's own update handler only narrows it down.
bool CommandNeedsMet(unsigned id, const CKorvexCADDoc* drawing);
