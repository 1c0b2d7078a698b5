/*
 * Draws a CLayerList and feeds it mouse and keyboard input; the list itself keeps the rows, the
 * selection and the cell geometry. Scrolling counts in whole rows, and the list's topIndex has to
 * follow the scroll bar, because RowRect, painting and hit testing build on it. The list calls
 * back through invalidateRow and ensureVisible when a row needs painting or scrolling into view.
 */
#include "shell/LayerListWidget.h"

#include "drawing/tables/Layer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>

namespace {

// The alpha byte is zero, but QColor made from a QRgb ignores it, so the grey is opaque.
constexpr QRgb kFrameGrey = 0xC0C0C0;

QRect ToQRect(const RECT& r) {
    // Goes by width and height, since a RECT's right and bottom lie just outside it while QRect's
    // own lie inside.
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QColor ToQColor(COLORREF c) {
    // A COLORREF has red in its lowest byte and a QRgb has blue there, so the parts are taken out
    // one by one: 0x0000FF is red here.
    return QColor(int(GetRValue(c)), int(GetGValue(c)), int(GetBValue(c)));
}

} // namespace

// The pictures are drawn on a grid of 16 by 16 units and scaled, so a size of 32 doubles
// coordinates and pen widths. An unknown number gives a fully transparent picture.
QPixmap LayerStateIcon(int resource, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    QPen pen(Qt::black, 1.2);
    switch (resource) {
    case 182: // frozen: a snowflake
        p.setPen(QPen(QColor(40, 90, 220), 1.5));
        // Three full strokes through the centre, 60 degrees apart, make six arms. save and restore
        // keep each turn from adding to the one before.
        for (int i = 0; i < 3; ++i) {
            p.save();
            p.translate(8, 8);
            p.rotate(60 * i);
            p.drawLine(QPointF(0, -6.5), QPointF(0, 6.5));
            p.restore();
        }
        break;
    case 188: // thawed: a sun
        p.setPen(QPen(QColor(200, 140, 0), 1.2));
        p.setBrush(QColor(255, 200, 0));
        p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(8, 8);
            p.rotate(45 * i);
            p.drawLine(QPointF(0, -5), QPointF(0, -7));
            p.restore();
        }
        break;
    case 184: // locked: a closed padlock
    case 187: // unlocked: an open one
        p.setPen(pen);
        p.setBrush(resource == 184 ? QColor(200, 160, 40) : QColor(230, 230, 230));
        p.drawRect(QRectF(3.5, 7.5, 9, 7));
        p.setBrush(Qt::NoBrush);
        // Angles count in sixteenths of a degree, so 180 * 16 is the upper half of the ellipse.
        // The open shackle sits 3 units further right and 1 higher.
        if (resource == 184)
            p.drawArc(QRectF(5, 2.5, 6, 9), 0, 180 * 16);
        else
            p.drawArc(QRectF(8, 1.5, 6, 9), 0, 180 * 16);
        break;
    case 186: // current: a filled mark
        p.setPen(QPen(QColor(0, 120, 0), 2.0));
        p.drawLine(QPointF(3, 8.5), QPointF(6.5, 12));
        p.drawLine(QPointF(6.5, 12), QPointF(13, 4));
        break;
    case 189: // not current: an empty ring
        p.setPen(QPen(QColor(150, 150, 150), 1.2));
        p.drawEllipse(QPointF(8, 8), 4, 4);
        break;
    case 228: // delete: a red cross
        p.setPen(QPen(QColor(200, 0, 0), 2.0));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    default:
        break;
    }
    return pixmap;
}

CLayerListWidget::CLayerListWidget(CLayerList& list, bool highResolution, QWidget* parent)
    : QAbstractScrollArea(parent), m_list(list), m_iconSize(highResolution ? 32 : 16) {
    // The icons fix the row height, with a pixel of frame either side.
    m_list.rowHeight = m_iconSize + 2;
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(1);
    m_list.invalidateRow = [this](int row) {
        viewport()->update(ToQRect(m_list.RowRect(row, viewport()->width())));
    };
    m_list.ensureVisible = [this](int row) {
        // The scroll bar's range has to grow first, or setValue would be cut off at the old end.
        UpdateLayout(); // the row may be new
        QScrollBar* bar = verticalScrollBar();
        int visible = std::max(1, viewport()->height() / m_list.rowHeight);
        // Scrolls no further than needed: with 5 rows visible from row 0, asking for row 7 sets
        // the bar to 3 and shows rows 3 to 7.
        if (row < bar->value())
            bar->setValue(row);
        else if (row >= bar->value() + visible)
            bar->setValue(row - visible + 1);
        m_list.topIndex = bar->value();
    };
}

void CLayerListWidget::RowsChanged() {
    UpdateLayout();
    viewport()->update();
}

void CLayerListWidget::UpdateLayout() {
    int visible = std::max(1, viewport()->height() / m_list.rowHeight);
    m_list.rowsPerPage = visible;
    QScrollBar* bar = verticalScrollBar();
    // 20 rows with 8 visible give a range of 0 to 12. A smaller range may pull the value back, so
    // topIndex is read after it. The minimum of one visible row covers a viewport lower than a
    // row.
    bar->setRange(0, std::max(0, m_list.GetCount() - visible));
    bar->setPageStep(visible);
    m_list.topIndex = bar->value();
}

void CLayerListWidget::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    UpdateLayout();
}

// The bar's values are rows, not pixels, so the contents are not shifted but painted anew from the
// new top row.
void CLayerListWidget::scrollContentsBy(int, int) {
    m_list.topIndex = verticalScrollBar()->value();
    viewport()->update();
}

void CLayerListWidget::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().base());
    for (int row = m_list.topIndex; row < m_list.GetCount(); ++row) {
        // A row cut off by the lower edge is still painted; the first one starting below it ends
        // the loop.
        if (m_list.RowRect(row, 0).top >= viewport()->height())
            break;
        PaintRow(p, row);
    }
}

void CLayerListWidget::PaintRow(QPainter& p, int row) {
    const CLayer* layer = m_list.LayerAt(row);
    p.setBrush(Qt::NoBrush);
    QRect colour = ToQRect(m_list.CellRect(row, CLayerList::kColour));
    p.fillRect(colour, ToQColor(layer->rgb));
    p.setPen(QColor(kFrameGrey));
    // drawRect with a one pixel pen covers a pixel more than the given width and height, so the
    // frame is drawn one smaller to stay inside the cell.
    p.drawRect(colour.adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    p.drawRect(colour.adjusted(1, 1, -2, -2));
    // In the order of the columns from kFrozen on, which the index below relies on. IconColumns
    // gives the last column to draw for this row, so a row may show fewer than all four.
    const int icons[] = {layer->IsFrozen() ? 182 : 188, layer->IsLocked() ? 184 : 187,
                         layer == m_list.currentLayer ? 186 : 189, 228};
    int columns = m_list.IconColumns(row);
    for (int column = CLayerList::kFrozen; column <= columns; ++column) {
        QRect cell = ToQRect(m_list.CellRect(row, column));
        p.fillRect(cell, palette().base());
        p.setPen(QColor(kFrameGrey));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        int inset = (cell.width() - m_iconSize) / 2;
        p.drawPixmap(cell.left() + inset, cell.top() + inset,
                     LayerStateIcon(icons[column - CLayerList::kFrozen], m_iconSize));
    }
    QRect rowRect = ToQRect(m_list.RowRect(row, viewport()->width()));
    QRect name(rowRect.left() + columns * m_list.rowHeight, rowRect.top(),
               rowRect.width() - columns * m_list.rowHeight, rowRect.height());
    bool selected = row == m_list.Selected();
    p.fillRect(name, selected ? palette().highlight() : palette().base());
    p.setPen(selected ? palette().highlightedText().color() : palette().text().color());
    p.drawText(name.adjusted(m_list.rowHeight / 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromStdU16String(layer->name.str()));
    // Drawn last, as the fills for the cells and the name would cover it.
    p.setPen(QColor(kFrameGrey));
    p.drawRect(rowRect.adjusted(0, 0, -1, -1));
}

void CLayerListWidget::mousePressEvent(QMouseEvent* e) {
    QPoint at = e->position().toPoint();
    if (e->button() != Qt::LeftButton)
        return;
    // The list gets the press first, for its cells. Only a press it does not take selects a row:
    // with topIndex 3 and 18 pixel rows, y = 40 is row 3 + 2 = 5. Below the last row nothing
    // happens.
    if (m_list.PenDown(at.x(), at.y()))
        return;
    int row = m_list.topIndex + at.y() / m_list.rowHeight;
    if (row < m_list.GetCount())
        m_list.SetSelected(row);
}

void CLayerListWidget::mouseReleaseEvent(QMouseEvent* e) {
    QPoint at = e->position().toPoint();
    // Each left release goes to the list, even if the press only selected a row, so PenUp has to
    // accept one that PenDown did not take.
    if (e->button() == Qt::LeftButton)
        m_list.PenUp(at.x(), at.y());
}

void CLayerListWidget::keyPressEvent(QKeyEvent* e) {
    int row = m_list.Selected(), count = m_list.GetCount();
    switch (e->key()) {
    case Qt::Key_Up:
        row = std::max(0, row - 1);
        break;
    case Qt::Key_Down:
        // Up and Down stop at the ends instead of wrapping round.
        row = std::min(count - 1, row + 1);
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = count - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    // In an empty list End gives -1 and Home gives 0; both fail this check, so LayerAt is not
    // asked for a row that does not exist.
    if (row >= 0 && row < count)
        m_list.SelectLayer(m_list.LayerAt(row));
}
