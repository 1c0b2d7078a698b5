#pragma once

#include <QStyledItemDelegate>

class QPainter;

// Paints a row of the document list: a drawing sheet, the name, and below it
// when the drawing was last changed and how big it is.
class CDocListDelegate : public QStyledItemDelegate {
public:
    static constexpr int kPathRole = Qt::UserRole;
    static constexpr int kDetailRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // A sheet with a folded corner and a little plan on it, filling box.
    static void PaintDrawingIcon(QPainter* painter, const QRectF& box, const QColor& ink);
};
