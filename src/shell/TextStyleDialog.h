#pragma once

#include "commands/TextInsertCommands.h"
#include "core/String.h"

#include <memory>

class CBlockTable;
class CKorvexCADDoc;
class QWidget;

// The text style manager in its window; on OK the working copy is merged into
// the drawing. True on OK.
bool RunTextStyleDialog(QWidget* parent, CKorvexCADDoc& doc);

// The block insert dialog in its window, for the Insert command: a block name
// or a drawing's full path, with Cancel told from an empty choice.
std::unique_ptr<CBlockInsertChoice> MakeBlockInsertWindow(QWidget* parent,
                                                          const CBlockTable& blocks);
