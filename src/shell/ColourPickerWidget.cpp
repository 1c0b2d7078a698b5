/*
 * Paints a colour picker and feeds it pen and arrow-key input; the layout of the cells and the
 * current choice live in the CColourPicker behind it. Both constructors end in Attach, which hooks
 * the picker's callbacks up: invalidate becomes a repaint and changed becomes the colourChanged
 * signal. The pen goes through PenAt, while the keyboard works out the next colour here, sets it
 * and emits the signal itself.
 */
#include "shell/ColourPickerWidget.h"

#include "drawing/tables/Palette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

QColor ToQColor(COLORREF c) {
    return QColor(int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c)));
}

QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

} // namespace

CColourPickerWidget::CColourPickerWidget(bool highResolution, QWidget* parent)
    : QWidget(parent), m_own(highResolution), m_picker(m_own) {
    Attach();
}

// m_picker refers to the caller's object here, so that object must outlive the widget; m_own is
// built but not used.
CColourPickerWidget::CColourPickerWidget(CColourPicker& picker, QWidget* parent)
    : QWidget(parent), m_picker(picker) {
    Attach();
}

void CColourPickerWidget::Attach() {
    setFixedSize(m_picker.Width(), m_picker.Height());
    setFocusPolicy(Qt::StrongFocus);
    // Assigning replaces the callbacks the picker had, so it reports to the widget attached last.
    m_picker.invalidate = [this](const RECT& r) { update(ToQRect(r)); };
    m_picker.changed = [this] { emit colourChanged(m_picker.Selected()); };
}

void CColourPickerWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // Position 6 (white) is the wider one and overlaps its neighbour; the
    // strip is painted in order so each cell shows its full width but the next.
    for (int pos = 0; pos < CColourPicker::kStripCells; ++pos) {
        int colour = CColourPicker::StripColour(pos);
        QRect cell = ToQRect(m_picker.CellRect(colour)).adjusted(1, 1, -1, -1);
        p.fillRect(cell, ToQColor(ColorIndexToRGB(colour)));
    }
    for (int c = 0; c < CColourPicker::kColumns; ++c) {
        for (int r = 0; r < CColourPicker::kRows; ++r) {
            int colour = CColourPicker::GridColour(c, r);
            p.fillRect(ToQRect(m_picker.CellRect(colour)), ToQColor(ColorIndexToRGB(colour)));
        }
    }
    for (const CColourPicker::Frame& f : m_picker.SelectionFrames()) {
        p.setPen(ToQColor(f.colour));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws a QRect's outline one pixel past its width and height; taking one
        // off keeps the frame inside f.rect.
        p.drawRect(ToQRect(f.rect).adjusted(0, 0, -1, -1));
    }
}

void CColourPickerWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        m_picker.PenAt(e->position().toPoint().x(), e->position().toPoint().y());
    QWidget::mousePressEvent(e);
}

void CColourPickerWidget::mouseMoveEvent(QMouseEvent* e) {
    // Move events carry no button of their own, so the held buttons are tested.
    if (e->buttons() & Qt::LeftButton)
        m_picker.PenAt(e->position().toPoint().x(), e->position().toPoint().y());
}

void CColourPickerWidget::keyPressEvent(QKeyEvent* e) {
    // The arrows walk the grid by hue and shade; in the strip, along it.
    int k = m_picker.Selected(), next = k;
    int dx = e->key() == Qt::Key_Left ? -1 : e->key() == Qt::Key_Right ? 1 : 0;
    int dy = e->key() == Qt::Key_Up ? -1 : e->key() == Qt::Key_Down ? 1 : 0;
    if (dx == 0 && dy == 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    if (CColourPicker::InGrid(k)) {
        int c = 0, r = 0;
        CColourPicker::GridCell(k, c, r);
        c = std::clamp(c + dx, 0, CColourPicker::kColumns - 1);
        r += dy;
        if (r < 0)
            next = 7; // up out of the grid lands on the strip
        else
            next = CColourPicker::GridColour(c, std::min(r, CColourPicker::kRows - 1));
    } else if (CColourPicker::InStrip(k)) {
        // Strip colours 1 to 9 are positions 0 to 8, and 250 to 255 are positions 9 to 14.
        int pos = k <= 9 ? k - 1 : k - 241;
        // Down goes to the column roughly below: position 6 gives 6 * 24 / 15 = 9.
        if (dy > 0)
            next = CColourPicker::GridColour(std::min(pos * 24 / 15, 23), 0);
        else
            next = CColourPicker::StripColour(std::clamp(pos + dx, 0, 14));
    } else {
        next = 7;
    }
    // At an edge the clamp returns the same colour, and then nothing is set or signalled.
    if (next != k) {
        m_picker.SetColour(next);
        emit colourChanged(next);
    }
}
