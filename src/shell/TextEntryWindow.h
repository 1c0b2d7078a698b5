#pragma once

#include "dialogs/TextEntryDlg.h"

#include <memory>

class QWidget;

// The text entry dialog in a Qt window over parent; the object (and its
// window) lives as long as the Text command keeps it.
std::unique_ptr<CTextEntryDlg> MakeTextEntryWindow(QWidget* parent, CTextStyleTable& styles,
                                                   CTextStyle* style);
