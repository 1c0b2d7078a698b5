#pragma once

class QWidget;
class CTextStyleTable;
struct CDimensionStyle;

// The dimension style dialog on the Qt side; true after OK, style then
// holding what was chosen. styles: the drawing's text styles to choose from.
bool RunDimensionStyleDialog(QWidget* parent, const CTextStyleTable* styles,
                             CDimensionStyle& style);
