#pragma once

#include "core/String.h"
#include "drawing/dimension/DimensionPicture.h"

class CDrawingSettings;
class CEntityList;
class CInsertEntity;
class CKorvexCADDoc;
class CTextStyle;

// The picture as entities of the kinds the drawing file has: lines, solids,
// arcs and texts, with the settings' current properties; texts in the given
// style (the settings' current one when null).
void AppendDimensionEntities(const CDimensionPicture& picture, const CDrawingSettings& settings,
                             CTextStyle* style, CEntityList& into);

// The drawing's text style of that name, else its current one.
CTextStyle* DimensionTextStyle(const CKorvexCADDoc& doc, const CString& name);

// Defines the entities as a new block named prefix and the first number from
// counter on that no block has, and returns a reference to it at the origin
// with the current properties, which the caller adds to the drawing.
CInsertEntity* DefineNumberedBlock(CKorvexCADDoc& doc, const CString& prefix,
                                   const CEntityList& entities, int& counter);
