#pragma once

#include "dialogs/ColourPicker.h"

#include <QWidget>

// The colour picker's window: the 255 colours painted from the palette, the
// pen (and the arrow keys) choosing one.
class CColourPickerWidget : public QWidget {
    Q_OBJECT
public:
    CColourPickerWidget(bool highResolution, QWidget* parent = nullptr);
    // On a picker that stays the caller's (a dialog's).
    explicit CColourPickerWidget(CColourPicker& picker, QWidget* parent = nullptr);

    CColourPicker& Picker() { return m_picker; }
    int Selected() const { return m_picker.Selected(); }
    void SetColour(int colour) { m_picker.SetColour(colour); }

signals:
    // After every change of the choice made on the control.
    void colourChanged(int colour);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Attach();

    CColourPicker m_own;
    CColourPicker& m_picker;
};
