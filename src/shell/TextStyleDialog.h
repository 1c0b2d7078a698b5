#pragma once

#include "commands/TextInsertCommands.h"
#include "platform/core/String.h"

#include <memory>

class CBlockTable;
class CKorvexCADDoc;
class QWidget;

// The text style manager in its window; on OK the working copy is merged into
// the drawing. True on OK.
bool RunTextStyleDialog(QWidget* parent, CKorvexCADDoc& doc);

// The block insert dialog in its window: a block name or a drawing's full
// path, empty after Cancel.
CString RunBlockInsertDialog(QWidget* parent, const CBlockTable& blocks);
// The same window for the Insert command, which tells Cancel from an empty
// choice.
std::unique_ptr<CBlockInsertChoice> MakeBlockInsertWindow(QWidget* parent,
                                                          const CBlockTable& blocks);
