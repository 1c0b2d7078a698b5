#pragma once

#include "platform/core/String.h"

class CBlockTable;
class CKorvexCADDoc;
class QWidget;

// The text style manager in its window; on OK the working copy is merged into
// the drawing. True on OK.
bool RunTextStyleDialog(QWidget* parent, CKorvexCADDoc& doc);

// The block insert dialog in its window: a block name or a drawing's full
// path, empty after Cancel.
CString RunBlockInsertDialog(QWidget* parent, const CBlockTable& blocks);
