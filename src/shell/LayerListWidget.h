#pragma once

#include "dialogs/LayerList.h"

#include <QAbstractScrollArea>

// The layer list's window: rows painted with the layer's colour and its state
// icons, the pen's taps on a cell reported through the list, other presses and
// the arrow keys selecting a row (the list tells its dialog).
class CLayerListWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The rows are the list's, which stays the caller's (a dialog's).
    CLayerListWidget(CLayerList& list, bool highResolution, QWidget* parent = nullptr);

    CLayerList& List() { return m_list; }
    int RowHeight() const { return m_list.rowHeight; }
    // Recomputes the scroll range after rows came or went.
    void RowsChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void PaintRow(QPainter& p, int row);
    void UpdateLayout();

    CLayerList& m_list;
    int m_iconSize;
};

// The state icons of the layer list, by resource number (182 frozen, 188 thawed,
// 184 locked, 187 unlocked, 186 current, 189 not current, 228 delete).
QPixmap LayerStateIcon(int resource, int size);
