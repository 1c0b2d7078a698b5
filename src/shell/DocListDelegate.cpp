/*
 * Draws a document row as an icon with two lines of text, the name above a smaller, fainter detail
 * line. The texts come from the model's display role and kDetailRole. paint and sizeHint build on
 * the same constants and on DetailFont, so a change to the spacing in one has to be made in the
 * other.
 */
#include "shell/DocListDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kPadding = 6;
constexpr int kIconSize = 32;
constexpr int kLineGap = 2;

// A font is sized either in points or in pixels, and pointSizeF is -1 for the latter. In pixels
// the result is cut to a whole number and kept at 8 or more: 16 gives 13, while 9 would give 7 and
// becomes 8.
QFont DetailFont(const QFont& base) {
    QFont f(base);
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 0.85);
    else
        f.setPixelSize(qMax(8, f.pixelSize() * 85 / 100));
    return f;
}
} // namespace

void CDocListDelegate::PaintDrawingIcon(QPainter* painter, const QRectF& box, const QColor& ink) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A portrait sheet centred in the box.
    const qreal h = box.height();
    // Everything in the icon is a fraction of the box height, so it scales as a whole. For a 32
    // high box the sheet is 24.96 wide and the fold 7.49. A box narrower than 0.78 of its height
    // would be overrun at the sides.
    const qreal w = h * 0.78;
    const QRectF sheet(box.center().x() - w / 2, box.top(), w, h);
    const qreal fold = w * 0.3;

    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    painter->setPen(QPen(ink, 1.0));
    painter->setBrush(Qt::white);
    // The half pixel puts a line at a whole coordinate on the middle of a pixel row; antialiasing
    // would otherwise spread it over two.
    painter->drawPath(outline.translated(0.5, 0.5));

    // Left open on purpose of the fill, which closes it by itself; the diagonal edge is already
    // drawn by the outline.
    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    painter->setBrush(QColor(0xdd, 0xe3, 0xea));
    painter->drawPath(corner.translated(0.5, 0.5));

    // The plan: a room with a door swing and a circle, in drafting blue.
    const QColor blue(0x1f, 0x5f, 0xbf);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(blue, 1.2));
    const QRectF room(sheet.left() + w * 0.18, sheet.top() + h * 0.38, w * 0.64, h * 0.34);
    painter->drawRect(room);
    const qreal r = room.height() * 0.6;
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. The quarter
    // circle is centred on the room's lower left corner and runs from the bottom wall up to the
    // left one.
    painter->drawArc(QRectF(room.left() - r, room.bottom() - r, 2 * r, 2 * r), 0, 90 * 16);
    painter->setPen(QPen(QColor(0xc0, 0x39, 0x2b), 1.2));
    const qreal c = room.height() * 0.22;
    // The centre lies 1.6 radii from the top and right walls, which leaves a gap of 0.6 radii.
    painter->drawEllipse(QPointF(room.right() - c * 1.6, room.top() + c * 1.6), c, c);
    // A title block line along the bottom.
    painter->setPen(QPen(ink, 1.0));
    painter->drawLine(QPointF(sheet.left() + w * 0.18, sheet.bottom() - h * 0.12),
                      QPointF(sheet.right() - w * 0.18, sheet.bottom() - h * 0.12));
    painter->restore();
}

void CDocListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // The option is const, so a copy is filled in with the index's own data.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The style's own row background and selection, without its text.
    opt.text.clear();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group =
        (opt.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
    const QColor text =
        opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    // On a selected row the detail keeps full strength to stay readable on the highlight.
    QColor detail = text;
    if (!selected)
        detail.setAlphaF(0.6);

    const QRect r = opt.rect.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QRect iconBox(r.left(), r.top() + (r.height() - kIconSize) / 2, kIconSize, kIconSize);
    PaintDrawingIcon(painter, iconBox, opt.palette.color(QPalette::Active, QPalette::Dark));

    // Text starts 50 pixels from the row's left edge: 6 padding, 32 icon and 12 gap. With 6 more
    // on the right, 56 pixels of the width are not text, the same sum as in sizeHint.
    const QRect textBox = r.adjusted(kIconSize + 2 * kPadding, 0, 0, 0);
    const QFont nameFont = opt.font;
    const QFont detailFont = DetailFont(opt.font);
    const QFontMetrics nm(nameFont), dm(detailFont);
    // Centres both lines as one block. With heights of 17 and 14 the block is 33, so in a box 41
    // high it starts 4 below the top.
    const int top = textBox.top() + (textBox.height() - nm.height() - kLineGap - dm.height()) / 2;

    painter->save();
    painter->setFont(nameFont);
    painter->setPen(text);
    const QString name = index.data(Qt::DisplayRole).toString();
    painter->drawText(QRect(textBox.left(), top, textBox.width(), nm.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      nm.elidedText(name, Qt::ElideRight, textBox.width()));
    painter->setFont(detailFont);
    painter->setPen(detail);
    const QString info = index.data(kDetailRole).toString();
    painter->drawText(
        QRect(textBox.left(), top + nm.height() + kLineGap, textBox.width(), dm.height()),
        Qt::AlignLeft | Qt::AlignVCenter, dm.elidedText(info, Qt::ElideRight, textBox.width()));
    painter->restore();

    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies just the common part, such as rectangle, state and palette, since the focus
        // option is a different type from opt.
        focus.QStyleOption::operator=(opt);
        focus.backgroundColor =
            opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

// The height is the taller of icon and text plus padding: lines of 17 and 14 make 33 with the gap,
// so the row is 45. The width fits the longer line unshortened.
QSize CDocListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const QFontMetrics nm(option.font), dm(DetailFont(option.font));
    const int text = nm.height() + kLineGap + dm.height();
    const QString name = index.data(Qt::DisplayRole).toString();
    const int width =
        kIconSize + 3 * kPadding +
        qMax(nm.horizontalAdvance(name), dm.horizontalAdvance(index.data(kDetailRole).toString())) +
        kPadding;
    return {width, qMax(kIconSize, text) + 2 * kPadding};
}
