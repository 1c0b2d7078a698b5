#pragma once

class QWidget;

// The About box: the program's picture, name and version, and the contact button.
void ShowAboutBox(QWidget* parent);
