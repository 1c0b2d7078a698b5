/*
 * Draws the program's command pictures as vector shapes, so one description serves whatever size
 * is asked for. CommandIcon finds the command's picture in the catalogue, scales the painter so
 * that the 24-unit grid fills the pixmap, and calls Draw with either the normal or the grey pens.
 * ImageStrip and PaletteBitmap place such icons in a row or in a table of cells, and AboutPicture
 * reuses the pens and Grip for a picture of its own. Dot and Grip put the painter's state back,
 * while Arrow, Page and Magnifier leave their pen set, so code that draws after them has to choose
 * its own.
 */
#include "shell/CommandIcons.h"

#include "resources/CommandCatalogue.h"
#include "resources/ShellTables.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace {

using P = CommandPicture;

// Every picture is drawn on a 24 by 24 grid and scaled.
constexpr double kGrid = 24.0;

// The normal colours, which MakePens replaces by greys for a disabled icon. The lineProperties
// picture compares with kInk to tell the two sets apart, so the disabled ink must stay a different
// colour.
const QColor kInk(20, 20, 20);
const QColor kAccent(0, 90, 200);
const QColor kMark(200, 40, 30);

// The pens shared by the pictures. Their widths are in grid units and grow with the painter's
// scale: the 1.8 ink pen is 3.6 pixels wide in a 48-pixel icon.
struct Pens {
    QPen ink, thin, accent, dashed, mark;
};

// Ink, accent and mark get three slightly different greys when disabled, so shapes that touch can
// still be told apart. Fills that Draw gives as literal colours do not pass through here and are
// the same in both states.
Pens MakePens(bool disabled) {
    QColor ink = disabled ? QColor(150, 150, 150) : kInk;
    QColor accent = disabled ? QColor(170, 170, 170) : kAccent;
    QColor mark = disabled ? QColor(160, 160, 160) : kMark;
    Pens p;
    p.ink = QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.thin = QPen(ink, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.accent = QPen(accent, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Flat caps keep the gaps open; round caps would stick out of each dash and eat into the space
    // between.
    p.dashed = QPen(accent, 1.2, Qt::DashLine, Qt::FlatCap);
    p.mark = QPen(mark, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return p;
}

// Filled without an outline, so the dot's size is exactly r and no pen width is added. The
// caller's pen and brush are restored, which lets a case place dots between its own strokes.
void Dot(QPainter& g, QPointF c, double r, const QColor& color) {
    g.save();
    g.setPen(Qt::NoPen);
    g.setBrush(color);
    g.drawEllipse(c, r, r);
    g.restore();
}

// A white square 3.6 units wide, centred on c. The fill hides the line underneath, so grips are
// drawn after the shape they sit on.
void Grip(QPainter& g, QPointF c, const QPen& pen) {
    g.save();
    g.setPen(pen);
    g.setBrush(Qt::white);
    g.drawRect(QRectF(c.x() - 1.8, c.y() - 1.8, 3.6, 3.6));
    g.restore();
}

// The lens has its centre at (10, 10) and radius 6, so its rim crosses the diagonal near 14.2; the
// handle starts just outside, at 14.5. Leaves the thick handle pen and an empty brush set.
void Magnifier(QPainter& g, const Pens& p) {
    g.setPen(p.ink);
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QPointF(10, 10), 6, 6);
    g.setPen(QPen(p.ink.color(), 3.0, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
}

void Arrow(QPainter& g, QPointF from, QPointF to, const QPen& pen) {
    g.setPen(pen);
    g.drawLine(from, to);
    // The head is two strokes of 4 units going back from the tip, 0.5 radians to either side of
    // the shaft. For an arrow pointing right to (10, 0) they end near (6.5, 1.9) and (6.5, -1.9).
    // The head does not shrink with the shaft, so a very short arrow is nearly all head.
    double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    QPointF l(to.x() - 4 * std::cos(a - 0.5), to.y() - 4 * std::sin(a - 0.5));
    QPointF r(to.x() - 4 * std::cos(a + 0.5), to.y() - 4 * std::sin(a + 0.5));
    g.drawLine(to, l);
    g.drawLine(to, r);
}

// A dimension line with an arrowhead at each end.
void DimensionArrows(QPainter& g, QPointF a, QPointF b, const QPen& pen) {
    // Arrow puts a head at its far end only, so the line is drawn as two arrows leaving the
    // middle: for (5, 9) to (19, 9) both start at (12, 9).
    const QPointF middle((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
    Arrow(g, middle, a, pen);
    Arrow(g, middle, b, pen);
}

// A sheet with its upper right corner cut from (14, 2) to (19, 7); the polyline then adds the
// inner edges of the fold. The ink pen and the white brush stay set for the caller, and a closed
// shape drawn next would be filled white.
void Page(QPainter& g, const Pens& p) {
    QPainterPath page;
    page.moveTo(5, 2);
    page.lineTo(14, 2);
    page.lineTo(19, 7);
    page.lineTo(19, 22);
    page.lineTo(5, 22);
    page.closeSubpath();
    g.setPen(p.ink);
    g.setBrush(Qt::white);
    g.drawPath(page);
    g.drawPolyline(QPolygonF({QPointF(14, 2), QPointF(14, 7), QPointF(19, 7)}));
}

// Draws one picture on the 24-unit grid, with y running downwards. Shapes are painted back to
// front, so the order within a case decides what covers what. The brush starts empty, and a case
// that needs a fill sets it. There is no default branch: a picture without a case would leave the
// icon blank.
void Draw(QPainter& g, CommandPicture picture, const Pens& p) {
    g.setBrush(Qt::NoBrush);
    switch (picture) {
    // Dots at 4.5, 9.5, 14.5 and 19.5 both ways, which is even about the centre at 12.
    case P::grid:
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                Dot(g, QPointF(4.5 + 5 * i, 4.5 + 5 * j), 1.3, p.ink.color());
        break;
    case P::snap:
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                Dot(g, QPointF(4.5 + 5 * i, 4.5 + 5 * j), 1.0, p.thin.color());
        // The cross and the square are both centred on (14.5, 9.5), one of the dots, so moving the
        // dots means moving the mark as well.
        g.setPen(p.mark);
        g.drawLine(QPointF(14.5, 6), QPointF(14.5, 13));
        g.drawLine(QPointF(11, 9.5), QPointF(18, 9.5));
        g.drawRect(QRectF(12, 7, 5, 5));
        break;
    case P::zoomAll:
        g.setPen(p.dashed);
        g.drawRect(QRectF(2, 2, 20, 20));
        Magnifier(g, p);
        // Magnifier has left its wide handle pen set, so the pen is chosen again for the plus sign
        // in the lens.
        g.setPen(p.accent);
        g.drawLine(QPointF(7, 10), QPointF(13, 10));
        g.drawLine(QPointF(10, 7), QPointF(10, 13));
        break;
    case P::zoomWindow:
        Magnifier(g, p);
        g.setPen(p.dashed);
        // The square shares the lens's centre, and its corners lie about 4.9 units from it, inside
        // the radius of 6.
        g.drawRect(QRectF(6.5, 6.5, 7, 7));
        break;
    case P::line:
        g.setPen(p.ink);
        g.drawLine(QPointF(4, 20), QPointF(20, 4));
        Grip(g, QPointF(4, 20), p.mark);
        Grip(g, QPointF(20, 4), p.mark);
        break;
    case P::polyline: {
        g.setPen(QPen(p.ink.color(), 2.6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        QPainterPath path;
        path.moveTo(3, 20);
        path.lineTo(8, 8);
        path.lineTo(14, 16);
        // The arc's circle has its centre at (17, 10) and radius 5. It starts at 200 degrees, near
        // (12.3, 11.7), and the negative sweep takes it clockwise over the top to (22, 10). arcTo
        // joins the path's last point (14, 16) to the start with a straight line.
        path.arcTo(QRectF(12, 5, 10, 10), 200, -200);
        g.drawPath(path);
        break;
    }
    case P::circleRadius:
        g.setPen(p.ink);
        g.drawEllipse(QPointF(12, 12), 9, 9);
        g.setPen(p.accent);
        // (18.4, 5.6) is the rim's point at 45 degrees: 9 * 0.707 is about 6.4, added to 12 in x
        // and taken from it in y. The diameter, three-point and dimension pictures use the same
        // point, so a change of radius touches them all.
        g.drawLine(QPointF(12, 12), QPointF(18.4, 5.6));
        Dot(g, QPointF(12, 12), 1.6, p.mark.color());
        break;
    case P::circleDiameter:
        g.setPen(p.ink);
        g.drawEllipse(QPointF(12, 12), 9, 9);
        g.setPen(p.accent);
        g.drawLine(QPointF(5.6, 18.4), QPointF(18.4, 5.6));
        Grip(g, QPointF(5.6, 18.4), p.mark);
        Grip(g, QPointF(18.4, 5.6), p.mark);
        break;
    case P::circle3Points:
        g.setPen(p.ink);
        g.drawEllipse(QPointF(12, 12), 9, 9);
        Grip(g, QPointF(3, 12), p.mark);
        Grip(g, QPointF(18.4, 5.6), p.mark);
        // 4.5 across and 7.8 down from the centre is a distance of 9, so this grip sits on the rim
        // too.
        Grip(g, QPointF(16.5, 19.8), p.mark);
        break;
    case P::arcCenter:
        g.setPen(p.ink);
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The centre
        // is (12, 14) and the radius 8, so the arc ends near (6.3, 8.3), where the second dashed
        // line meets it.
        g.drawArc(QRectF(4, 6, 16, 16), 0 * 16, 135 * 16);
        g.setPen(p.dashed);
        g.drawLine(QPointF(12, 14), QPointF(20, 14));
        g.drawLine(QPointF(12, 14), QPointF(6.3, 8.3));
        Dot(g, QPointF(12, 14), 1.6, p.mark.color());
        break;
    case P::arc3Points:
        g.setPen(p.ink);
        // Runs from 10 to 170 degrees about (12, 15) with radius 9; its ends come out near (3.1,
        // 13.4) and (20.9, 13.4), and the grips sit there and at the top.
        g.drawArc(QRectF(3, 6, 18, 18), 10 * 16, 160 * 16);
        Grip(g, QPointF(3.3, 13.5), p.mark);
        Grip(g, QPointF(12, 6), p.mark);
        Grip(g, QPointF(20.7, 13.5), p.mark);
        break;
    case P::solid:
        g.setPen(p.ink);
        g.setBrush(p.accent.color());
        g.drawPolygon(QPolygonF({QPointF(3, 20), QPointF(8, 4), QPointF(21, 7), QPointF(17, 20)}));
        break;
    case P::erase:
        g.setPen(p.thin);
        g.drawLine(QPointF(3, 21), QPointF(21, 21));
        g.save();
        // The rubber is laid out round its own centre and then tilted: a negative angle turns it
        // anticlockwise, so its left end points down towards the line. The save and restore around
        // it keep the tilt out of anything drawn later.
        g.translate(13, 11);
        g.rotate(-40);
        g.setPen(p.ink);
        g.setBrush(QColor(240, 150, 160));
        g.drawRect(QRectF(-7, -3.5, 14, 7));
        g.setBrush(Qt::white);
        // Covers the left 5 units of the pink body, so it must be painted after it.
        g.drawRect(QRectF(-7, -3.5, 5, 7));
        g.restore();
        break;
    case P::palette:
        g.setPen(p.thin);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Squares alternate like a chessboard: the corners and the middle, where i + j is
                // even, take the accent colour, the other four are white.
                g.setBrush((i + j) % 2 ? Qt::white : p.accent.color());
                g.drawRect(QRectF(3 + 6.5 * i, 3 + 6.5 * j, 5, 5));
            }
        break;
    case P::text:
    case P::textStyles: {
        QFont font(QStringLiteral("DejaVu Sans"));
        // A pixel size is scaled with the painter, so 19 means 19 grid units and the letter keeps
        // its share of the icon at every size. A point size would also depend on the screen's
        // resolution.
        font.setPixelSize(picture == P::text ? 19 : 14);
        font.setBold(true);
        g.setFont(font);
        g.setPen(p.ink);
        g.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter,
                   picture == P::text ? QStringLiteral("A") : QStringLiteral("Aa"));
        // Only the styles picture gets the accent line under its smaller letters.
        if (picture == P::textStyles) {
            g.setPen(p.accent);
            g.drawLine(QPointF(3, 20), QPointF(21, 20));
        }
        break;
    }
    case P::insert:
        g.setPen(p.ink);
        g.setBrush(QColor(255, 230, 160));
        g.drawRect(QRectF(9, 9, 12, 12));
        g.setBrush(Qt::NoBrush);
        g.drawLine(QPointF(9, 15), QPointF(21, 15));
        g.drawLine(QPointF(15, 9), QPointF(15, 21));
        // The arrow comes last and ends at (9.5, 9.5), just inside the block's corner, so its tip
        // lies over the fill.
        Arrow(g, QPointF(2, 2), QPointF(9.5, 9.5), p.mark);
        break;
    case P::move:
        Arrow(g, QPointF(12, 12), QPointF(12, 2.5), p.ink);
        Arrow(g, QPointF(12, 12), QPointF(12, 21.5), p.ink);
        Arrow(g, QPointF(12, 12), QPointF(2.5, 12), p.ink);
        Arrow(g, QPointF(12, 12), QPointF(21.5, 12), p.ink);
        break;
    case P::copy:
        g.setPen(p.ink);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(3, 3, 11, 11));
        g.setPen(p.accent);
        // The white brush is still set, so the second square hides the corner of the first where
        // they overlap, from 10 to 14.
        g.drawRect(QRectF(10, 10, 11, 11));
        break;
    case P::layers:
        // Counts down so that the lowest sheet, at y = 15, is painted first and the accent one, at
        // y = 5, last. Sheets are 8 high and 5 apart, so each covers part of the one below.
        for (int i = 2; i >= 0; --i) {
            double y = 5 + 5 * i;
            g.setPen(p.ink);
            g.setBrush(i == 0 ? p.accent.color() : QColor(Qt::white));
            g.drawPolygon(QPolygonF(
                {QPointF(2, y + 4), QPointF(12, y), QPointF(22, y + 4), QPointF(12, y + 8)}));
        }
        break;
    case P::lineProperties:
        g.setPen(QPen(p.ink.color(), 1.0));
        g.drawLine(QPointF(3, 5), QPointF(21, 5));
        g.setPen(QPen(kMark, 3.0, Qt::SolidLine, Qt::FlatCap));
        // Draw is not told whether the icon is disabled; an ink other than kInk shows that it is,
        // and the thick line then turns grey with the rest.
        if (p.ink.color() != kInk)
            g.setPen(QPen(p.ink.color(), 3.0, Qt::SolidLine, Qt::FlatCap));
        g.drawLine(QPointF(3, 12), QPointF(21, 12));
        g.setPen(QPen(p.accent.color(), 1.6, Qt::DashDotLine, Qt::FlatCap));
        g.drawLine(QPointF(3, 19), QPointF(21, 19));
        break;
    case P::save:
    case P::saveAs:
        g.setPen(p.ink);
        g.setBrush(p.accent.color());
        g.drawRect(QRectF(3, 3, 18, 18));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(7, 3, 10, 7));
        g.drawRect(QRectF(6, 14, 12, 7));
        // Both pictures share the disk; the stroke across the middle of its lower label, at y =
        // 17.5, marks the second.
        if (picture == P::saveAs) {
            g.setPen(p.mark);
            g.drawLine(QPointF(8, 17.5), QPointF(16, 17.5));
        }
        break;
    case P::newDrawing:
        Page(g, p);
        g.setPen(p.mark);
        g.drawLine(QPointF(8, 15), QPointF(16, 15));
        g.drawLine(QPointF(12, 11), QPointF(12, 19));
        break;
    case P::freeLine: {
        QPainterPath path;
        path.moveTo(3, 16);
        // The curves meet at (13, 12). The control points beside it, (9, 22) and (16, 4), lie on
        // nearly the same line through it, so the join looks smooth; moving one of them alone
        // would put a kink there.
        path.cubicTo(6, 4, 9, 22, 13, 12);
        path.cubicTo(16, 4, 19, 18, 21, 8);
        g.setPen(p.ink);
        g.drawPath(path);
        break;
    }
    case P::rotate:
        g.setPen(p.ink);
        // Starts at the top and goes anticlockwise through 270 degrees to three o'clock, leaving
        // the upper right quarter open. The arrowhead at the top points right into the gap, so the
        // turn reads as clockwise.
        g.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 270 * 16);
        Arrow(g, QPointF(9, 4.3), QPointF(12.5, 4), p.ink);
        Dot(g, QPointF(12, 12), 1.6, p.mark.color());
        break;
    case P::scale:
        g.setPen(p.thin);
        // The small square shares the large one's lower left corner, (3, 21), and the arrow runs
        // from it towards the opposite corner.
        g.drawRect(QRectF(3, 13, 8, 8));
        g.setPen(p.ink);
        g.drawRect(QRectF(3, 3, 18, 18));
        Arrow(g, QPointF(8, 16), QPointF(18, 6), p.mark);
        break;
    case P::ellipseCenter:
        g.setPen(p.ink);
        g.drawEllipse(QPointF(12, 12), 10, 6);
        Dot(g, QPointF(12, 12), 1.6, p.mark.color());
        g.setPen(p.dashed);
        g.drawLine(QPointF(12, 12), QPointF(22, 12));
        break;
    case P::ellipseAxis:
        g.setPen(p.ink);
        g.drawEllipse(QPointF(12, 12), 10, 6);
        g.setPen(p.accent);
        g.drawLine(QPointF(2, 12), QPointF(22, 12));
        Grip(g, QPointF(2, 12), p.mark);
        Grip(g, QPointF(22, 12), p.mark);
        break;
    case P::toFront:
    case P::toBack: {
        QRectF back(3, 3, 12, 12), front(9, 9, 12, 12);
        // The accent square is the lower right one in both pictures. For toFront it is painted
        // last and covers the white one; for toBack it is painted first and the white one covers
        // it.
        bool frontUp = picture == P::toFront;
        g.setPen(p.ink);
        g.setBrush(frontUp ? QColor(Qt::white) : p.accent.color());
        g.drawRect(frontUp ? back : front);
        g.setBrush(frontUp ? p.accent.color() : QColor(Qt::white));
        g.drawRect(frontUp ? front : back);
        break;
    }
    case P::matchProperties:
        g.setPen(p.ink);
        g.setBrush(QColor(230, 200, 140));
        g.drawRect(QRectF(4, 3, 14, 6));
        g.setBrush(Qt::NoBrush);
        // The bent line is open and the brush is cleared before it; otherwise the area it encloses
        // would be a matter of the previous fill.
        g.drawPolyline(QPolygonF(
            {QPointF(18, 6), QPointF(21, 6), QPointF(21, 12), QPointF(12, 12), QPointF(12, 15)}));
        g.setBrush(p.ink.color());
        g.drawRect(QRectF(10.5, 15, 3, 7));
        break;
    case P::objectSnap:
        g.setPen(p.ink);
        g.drawLine(QPointF(3, 20), QPointF(15, 8));
        g.setPen(p.mark);
        // Centred on (15, 8), the end of the line, as a marker on the caught point.
        g.drawRect(QRectF(11, 4, 8, 8));
        break;
    case P::intersectionSnap:
        g.setPen(p.ink);
        g.drawLine(QPointF(3, 20), QPointF(21, 4));
        g.drawLine(QPointF(3, 4), QPointF(21, 20));
        g.setPen(p.mark);
        // Both pairs of lines cross at (12, 12), so the mark sits exactly on the intersection.
        g.drawLine(QPointF(8, 7), QPointF(16, 17));
        g.drawLine(QPointF(16, 7), QPointF(8, 17));
        break;
    case P::drawingSettings:
        g.setPen(p.ink);
        // Three sliders at y = 5, 12 and 19; the middle knob stands further right and has the
        // accent colour. The knobs are filled, so each hides the line behind it.
        for (int i = 0; i < 3; ++i) {
            double y = 5 + 7 * i;
            g.drawLine(QPointF(3, y), QPointF(21, y));
            g.setBrush(i == 1 ? p.accent.color() : QColor(Qt::white));
            g.drawRect(QRectF(i == 1 ? 13 : 6, y - 2.5, 4, 5));
        }
        break;
    case P::promptDefault:
        g.setPen(p.ink);
        g.drawPolyline(QPolygonF({QPointF(20, 4), QPointF(20, 14), QPointF(5, 14)}));
        Arrow(g, QPointF(12, 14), QPointF(4, 14), p.ink);
        break;
    case P::promptDialog:
        g.setPen(p.ink);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(2, 5, 20, 14));
        g.setPen(p.thin);
        g.drawRect(QRectF(5, 9, 14, 4));
        g.setPen(p.mark);
        g.drawLine(QPointF(7, 10), QPointF(7, 12));
        break;
    case P::promptCancel:
        // Takes its colour from the mark pen and not from kMark, so that it greys when disabled.
        g.setPen(QPen(p.mark.color(), 3.0, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(5, 5), QPointF(19, 19));
        g.drawLine(QPointF(19, 5), QPointF(5, 19));
        break;
    case P::close:
        g.setPen(p.ink);
        g.drawRect(QRectF(3, 3, 18, 18));
        g.setPen(QPen(p.ink.color(), 2.4, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(8, 8), QPointF(16, 16));
        g.drawLine(QPointF(16, 8), QPointF(8, 16));
        break;
    case P::open: {
        QPainterPath folder;
        folder.moveTo(2, 6);
        folder.lineTo(9, 6);
        folder.lineTo(11, 8);
        folder.lineTo(22, 8);
        folder.lineTo(22, 20);
        folder.lineTo(2, 20);
        folder.closeSubpath();
        g.setPen(p.ink);
        g.setBrush(QColor(255, 230, 160));
        g.drawPath(folder);
        Arrow(g, QPointF(12, 18), QPointF(12, 10.5), p.accent);
        break;
    }
    case P::print:
        g.setPen(p.ink);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(7, 2, 10, 7));
        g.setBrush(p.accent.color());
        g.drawRect(QRectF(3, 9, 18, 8));
        // The printed sheet comes last: it starts at y = 14, over the body that reaches down to
        // 17, and so seems to come out of it.
        g.setBrush(Qt::white);
        g.drawRect(QRectF(7, 14, 10, 8));
        break;
    case P::sendMail:
    case P::contact:
        g.setPen(p.ink);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(2, 5, 17, 12));
        g.drawPolyline(QPolygonF({QPointF(2, 5), QPointF(10.5, 12), QPointF(19, 5)}));
        // The envelope is common to both; an arrow below it stands for sending, a dot on its
        // corner for the contact.
        if (picture == P::sendMail)
            Arrow(g, QPointF(12, 20.5), QPointF(22, 20.5), p.mark);
        else
            Dot(g, QPointF(19, 17), 3.5, p.accent.color());
        break;
    case P::renameMove:
        Page(g, p);
        g.setPen(p.mark);
        g.drawLine(QPointF(8, 12), QPointF(16, 12));
        g.drawLine(QPointF(8, 16), QPointF(13, 16));
        Arrow(g, QPointF(13, 19), QPointF(22.5, 19), p.accent);
        break;
    case P::undo:
    case P::redo: {
        // The two pictures are mirror images about x = 12: each x of one is 24 minus that of the
        // other, such as 19 and 5 or 8 and 16. A changed coordinate needs its partner changed too.
        const bool back = picture == P::undo;
        QPainterPath turn;
        turn.moveTo(back ? 19 : 5, 18);
        turn.cubicTo(back ? 21 : 3, 8, back ? 8 : 16, 4, back ? 5 : 19, 11);
        g.setPen(p.ink);
        g.drawPath(turn);
        Arrow(g, QPointF(back ? 6 : 18, 8), QPointF(back ? 5 : 19, 12), p.ink);
        break;
    }
    case P::cut:
        g.setPen(p.ink);
        g.drawEllipse(QPointF(7, 18), 3, 3);
        g.drawEllipse(QPointF(17, 18), 3, 3);
        // The blades cross at x = 12, near y = 10.8, and each runs down to the ring on the other
        // side.
        g.drawLine(QPointF(9, 15.5), QPointF(17, 3));
        g.drawLine(QPointF(15, 15.5), QPointF(7, 3));
        break;
    case P::copyClip:
        // Each page is shrunk and shifted within its own save and restore; without them the second
        // shift would be added to the first and scaled by it. The first page lands at about (1,
        // 0.6) to (12.2, 16.6), the second at (10, 6.6) to (21.2, 22.6), its white fill over the
        // first.
        g.save();
        g.translate(-3, -1);
        g.scale(0.8, 0.8);
        Page(g, p);
        g.restore();
        g.save();
        g.translate(6, 5);
        g.scale(0.8, 0.8);
        Page(g, p);
        g.restore();
        break;
    case P::paste:
        g.setPen(p.ink);
        g.setBrush(QColor(225, 200, 160));
        g.drawRect(QRectF(4, 4, 16, 18));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(8, 2, 8, 4));
        g.setPen(p.accent);
        // Still filled white, so the sheet stands out against the brown board.
        g.drawRect(QRectF(8, 10, 8, 9));
        break;
    case P::selectAll:
        g.setPen(p.dashed);
        g.drawRect(QRectF(2.5, 2.5, 19, 19));
        g.setPen(p.accent);
        g.drawLine(QPointF(6, 17), QPointF(18, 7));
        g.drawEllipse(QPointF(12, 12), 4, 4);
        break;
    case P::deleteSelection:
        g.setPen(p.dashed);
        g.drawRect(QRectF(2.5, 2.5, 19, 19));
        g.setPen(QPen(p.accent.color(), 2.4, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(7, 7), QPointF(17, 17));
        g.drawLine(QPointF(17, 7), QPointF(7, 17));
        break;
    // Mirror, Offset, Trim, Extend and Stretch.
    case P::mirror:
        g.setPen(p.dashed);
        g.drawLine(QPointF(12, 2), QPointF(12, 22));
        g.setPen(p.ink);
        g.drawPolyline(QPolygonF({QPointF(9, 5), QPointF(3, 18), QPointF(9, 18)}));
        g.setPen(p.accent);
        // The left shape reflected in the axis at x = 12: 9 becomes 15 and 3 becomes 21.
        g.drawPolyline(QPolygonF({QPointF(15, 5), QPointF(21, 18), QPointF(15, 18)}));
        break;
    case P::offset:
        g.setPen(p.ink);
        g.drawArc(QRectF(3, 6, 18, 18), 0, 180 * 16);
        g.setPen(p.accent);
        // Both half circles have their centre at (12, 15), with radii 9 and 5, so the gap between
        // them is the same 4 units all along; the arrow crosses it.
        g.drawArc(QRectF(7, 10, 10, 10), 0, 180 * 16);
        Arrow(g, QPointF(12, 10.5), QPointF(12, 5.5), p.mark);
        break;
    case P::trim:
        g.setPen(p.ink);
        g.drawLine(QPointF(14, 2), QPointF(14, 22));
        g.drawLine(QPointF(2, 12), QPointF(14, 12));
        g.setPen(p.dashed);
        g.drawLine(QPointF(14, 12), QPointF(22, 12));
        g.setPen(p.mark);
        // The cross is centred on (19, 12), on the dashed piece that is cut away.
        g.drawLine(QPointF(16.5, 9.5), QPointF(21.5, 14.5));
        g.drawLine(QPointF(21.5, 9.5), QPointF(16.5, 14.5));
        break;
    case P::extend:
        g.setPen(p.ink);
        g.drawLine(QPointF(20, 2), QPointF(20, 22));
        g.drawLine(QPointF(2, 12), QPointF(9, 12));
        // The tip stops at 19, one unit short of the boundary line at 20, so the head stays
        // readable.
        Arrow(g, QPointF(9, 12), QPointF(19, 12), p.accent);
        break;
    case P::stretch:
        g.setPen(p.dashed);
        g.drawRect(QRectF(11.5, 3.5, 10, 17));
        g.setPen(p.ink);
        // Only the last corner, (15, 8), lies inside the dashed window; the other two are outside,
        // as with points that stay put in a stretch.
        g.drawPolyline(QPolygonF({QPointF(2, 20), QPointF(2, 8), QPointF(15, 8)}));
        Arrow(g, QPointF(13, 16), QPointF(21, 16), p.mark);
        break;
    case P::about:
        g.setPen(p.ink);
        g.drawEllipse(QPointF(12, 12), 9, 9);
        Dot(g, QPointF(12, 7.5), 1.5, p.accent.color());
        g.setPen(QPen(p.accent.color(), 2.4, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(12, 11), QPointF(12, 17));
        break;
    case P::exit:
        g.setPen(p.ink);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(3, 3, 11, 18));
        Dot(g, QPointF(11.5, 12), 1.0, p.ink.color());
        Arrow(g, QPointF(10, 12), QPointF(22, 12), p.mark);
        break;
    // Hatching.
    case P::hatch: {
        // A square with a round island, diagonal lines round it.
        QPainterPath area;
        area.addRect(QRectF(3, 3, 18, 18));
        // A painter path fills by the odd-even rule by default, so the circle inside the square
        // counts as a hole, and the clip keeps the hatch lines out of it.
        area.addEllipse(QPointF(13, 11), 4.5, 4.5);
        g.save();
        g.setClipPath(area);
        g.setPen(p.thin);
        // Each line rises at 45 degrees from the bottom edge to the top, moved right by k. The
        // first, at k = -18, ends in the corner (3, 3); from k = 18 on they lie past the opposite
        // corner, so the whole square is covered and the clip trims the rest.
        for (double k = -18; k <= 24; k += 4)
            g.drawLine(QPointF(3 + k, 21), QPointF(21 + k, 3));
        // The clip must go before the outline is drawn, or the outer half of its pen width would
        // be cut off.
        g.restore();
        g.setPen(p.ink);
        g.setBrush(Qt::NoBrush);
        g.drawPath(area);
        break;
    }
    // Export: a page with an arrow out of it and the kind's mark on it.
    case P::exportPdf:
    case P::exportSvg:
    case P::exportDxf:
        Page(g, p);
        g.setPen(p.accent);
        if (picture == P::exportPdf) {
            g.setBrush(p.mark.color());
            g.drawRect(QRectF(7, 10, 8, 4));
        } else if (picture == P::exportSvg) {
            QPainterPath curve;
            curve.moveTo(7, 17);
            curve.cubicTo(9, 8, 12, 20, 15, 10);
            // Page's white brush is still set and fills the bow of the curve, which does not show
            // on the white sheet.
            g.drawPath(curve);
        } else {
            g.drawLine(QPointF(7, 17), QPointF(15, 10));
            // The grips take the thin ink pen here, so that the mark colour is left to the arrow.
            Grip(g, QPointF(7, 17), p.thin);
            Grip(g, QPointF(15, 10), p.thin);
        }
        Arrow(g, QPointF(14, 19), QPointF(22, 19), p.mark);
        break;
    // Fillet, Chamfer, Break, Explode, the arrays and the inquiries.
    case P::fillet:
        g.setPen(p.ink);
        g.drawLine(QPointF(3, 21), QPointF(3, 12));
        // A quarter circle about (12, 12) with radius 9, from the top (12, 3) to the left (3, 12).
        // Those are the ends of the two straight lines, which it meets without a corner.
        g.drawArc(QRectF(3, 3, 18, 18), 90 * 16, 90 * 16);
        g.drawLine(QPointF(12, 3), QPointF(21, 3));
        Dot(g, QPointF(12, 12), 1.4, p.mark.color());
        break;
    case P::chamfer:
        g.setPen(p.ink);
        g.drawPolyline(QPolygonF({QPointF(3, 21), QPointF(3, 10), QPointF(10, 3), QPointF(21, 3)}));
        g.setPen(p.mark);
        // Goes over the cut corner once more in the mark colour, so it must follow the ink
        // outline.
        g.drawLine(QPointF(3, 10), QPointF(10, 3));
        break;
    case P::breakObject:
        g.setPen(p.ink);
        g.drawLine(QPointF(3, 17), QPointF(9, 11));
        g.drawLine(QPointF(15, 9), QPointF(21, 3));
        g.setPen(p.mark);
        g.drawLine(QPointF(9, 16), QPointF(13, 8));
        g.drawLine(QPointF(11, 18), QPointF(15, 10));
        break;
    case P::explode:
        g.setPen(p.ink);
        g.drawRect(QRectF(8, 8, 8, 8));
        // The pairs are written out as std::pair because a range-for cannot deduce an element type
        // from bare nested braces. Each runs from near a corner of the square outwards.
        for (const auto& [from, to] :
             {std::pair{QPointF(7, 7), QPointF(3, 3)}, std::pair{QPointF(17, 7), QPointF(21, 3)},
              std::pair{QPointF(7, 17), QPointF(3, 21)},
              std::pair{QPointF(17, 17), QPointF(21, 21)}})
            Arrow(g, from, to, p.mark);
        break;
    case P::arrayRect:
        g.setPen(p.ink);
        // Squares of 4 units at 3, 10 and 17, so the table ends at 21 and leaves the same margin
        // on each side.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                g.drawRect(QRectF(3 + 7 * c, 3 + 7 * r, 4, 4));
        break;
    case P::arrayPolar:
        g.setPen(p.thin);
        g.drawEllipse(QPointF(12, 12), 8, 8);
        g.setPen(p.ink);
        for (int i = 0; i < 6; ++i) {
            // Steps of 60 degrees round the centre, at radius 8: i = 1 gives about (16, 18.9). As
            // y runs down, the steps go clockwise on the screen.
            const double a = i * 3.14159265358979 / 3;
            g.drawEllipse(QPointF(12 + 8 * std::cos(a), 12 + 8 * std::sin(a)), 2, 2);
        }
        Dot(g, QPointF(12, 12), 1.4, p.mark.color());
        break;
    case P::measureDistance:
        g.setPen(p.ink);
        g.drawLine(QPointF(3, 12), QPointF(21, 12));
        g.drawLine(QPointF(3, 7), QPointF(3, 17));
        g.drawLine(QPointF(21, 7), QPointF(21, 17));
        // The heads stop at 4 and 20, one unit inside the end bars at 3 and 21.
        Arrow(g, QPointF(12, 12), QPointF(4, 12), p.mark);
        Arrow(g, QPointF(12, 12), QPointF(20, 12), p.mark);
        break;
    case P::measureArea:
        g.setPen(p.ink);
        g.setBrush(QColor(200, 220, 250));
        g.drawPolygon(QPolygonF({QPointF(3, 20), QPointF(8, 4), QPointF(21, 8), QPointF(17, 20)}));
        g.setBrush(Qt::NoBrush);
        break;
    case P::listObject:
        g.setPen(p.ink);
        g.drawRect(QRectF(5, 3, 14, 18));
        g.setPen(p.thin);
        // Gives lines at 7, 11 and 15; the next step, 19, is past the limit.
        for (int y = 7; y <= 17; y += 4)
            g.drawLine(QPointF(8, y), QPointF(16, y));
        break;
    // Dimensions: a measured shape in ink, the dimension in the accent colour.
    case P::dimLinear:
    case P::dimHorizontal:
        g.setPen(p.ink);
        g.drawLine(QPointF(5, 20), QPointF(19, 16));
        g.setPen(p.thin);
        g.drawLine(QPointF(5, 18), QPointF(5, 6));
        g.drawLine(QPointF(19, 14), QPointF(19, 6));
        DimensionArrows(g, QPointF(5, 9), QPointF(19, 9), p.accent);
        // The grip on the dimension line is all that sets the linear picture apart from the
        // horizontal one.
        if (picture == P::dimLinear)
            Grip(g, QPointF(12, 9), p.mark);
        break;
    case P::dimVertical:
        g.setPen(p.ink);
        g.drawLine(QPointF(20, 4), QPointF(16, 20));
        g.setPen(p.thin);
        // The extension lines run to x = 5, three units past the dimension line at x = 8.
        g.drawLine(QPointF(18, 4), QPointF(5, 4));
        g.drawLine(QPointF(14, 20), QPointF(5, 20));
        DimensionArrows(g, QPointF(8, 4), QPointF(8, 20), p.accent);
        break;
    case P::dimAligned:
        g.setPen(p.ink);
        g.drawLine(QPointF(8, 21), QPointF(21, 8));
        g.setPen(p.thin);
        g.drawLine(QPointF(7, 20), QPointF(3, 16));
        g.drawLine(QPointF(20, 7), QPointF(16, 3));
        // The measured line moved by (-4, -4), so the two are parallel. The extension lines start
        // one unit off the object and end one unit beyond the dimension line.
        DimensionArrows(g, QPointF(4, 17), QPointF(17, 4), p.accent);
        break;
    case P::dimRadius:
    case P::dimDiameter:
        g.setPen(p.ink);
        g.drawEllipse(QPointF(12, 12), 9, 9);
        if (picture == P::dimRadius) {
            Arrow(g, QPointF(12, 12), QPointF(18.4, 5.6), p.accent);
            Dot(g, QPointF(12, 12), 1.4, p.mark.color());
        } else {
            // The radius has one head on the rim and a dot at the centre; the diameter runs right
            // across with a head at each end.
            DimensionArrows(g, QPointF(5.6, 18.4), QPointF(18.4, 5.6), p.accent);
        }
        break;
    case P::dimAngular:
        g.setPen(p.ink);
        g.drawLine(QPointF(3, 20), QPointF(22, 20));
        g.drawLine(QPointF(3, 20), QPointF(16, 4));
        g.setPen(p.accent);
        // The circle's centre is the angle's corner, (3, 20), with radius 12. The slanted side
        // climbs 16 over 13 across, about 51 degrees, so the arc ends on it; a changed side needs
        // a changed sweep.
        g.drawArc(QRectF(-9, 8, 24, 24), 0, 51 * 16);
        Dot(g, QPointF(3, 20), 1.4, p.mark.color());
        break;
    case P::dimLeader:
        // The head is at (4, 19), on the object, and the short shelf leads from the other end to
        // two lines standing for the text.
        Arrow(g, QPointF(12, 9), QPointF(4, 19), p.accent);
        g.setPen(p.accent);
        g.drawLine(QPointF(12, 9), QPointF(16, 9));
        g.setPen(p.thin);
        g.drawLine(QPointF(17, 6), QPointF(22, 6));
        g.drawLine(QPointF(17, 10), QPointF(22, 10));
        break;
    case P::dimStyle:
        DimensionArrows(g, QPointF(3, 7), QPointF(21, 7), p.accent);
        g.setPen(p.ink);
        g.drawLine(QPointF(3, 13), QPointF(21, 13));
        g.drawLine(QPointF(3, 18), QPointF(15, 18));
        Grip(g, QPointF(18, 18), p.mark);
        break;
    // The running snap modes: the marker each catch shows, on what it catches.
    case P::snapEnd:
        g.setPen(p.ink);
        g.drawLine(QPointF(3, 14), QPointF(16, 14));
        g.setPen(p.mark);
        // Centred on the line's end at (16, 14).
        g.drawRect(QRectF(12, 10, 8, 8));
        break;
    case P::snapMid:
        g.setPen(p.ink);
        g.drawLine(QPointF(2, 18), QPointF(22, 18));
        g.setPen(p.mark);
        g.drawPolygon(QPolygonF({QPointF(12, 7), QPointF(17, 15), QPointF(7, 15)}));
        break;
    case P::snapCentre:
        g.setPen(p.ink);
        g.drawEllipse(QPointF(12, 12), 9, 9);
        g.setPen(p.mark);
        g.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    case P::snapQuadrant:
        g.setPen(p.ink);
        g.drawEllipse(QPointF(12, 14), 8, 8);
        g.setPen(p.mark);
        // The diamond is centred on (12, 6), the top of a circle with centre (12, 14) and radius
        // 8.
        g.drawPolygon(QPolygonF({QPointF(12, 2), QPointF(16, 6), QPointF(12, 10), QPointF(8, 6)}));
        break;
    case P::snapIntersection:
        g.setPen(p.ink);
        g.drawLine(QPointF(2, 18), QPointF(22, 6));
        g.drawLine(QPointF(2, 6), QPointF(22, 18));
        g.setPen(p.mark);
        g.drawLine(QPointF(8, 8), QPointF(16, 16));
        g.drawLine(QPointF(16, 8), QPointF(8, 16));
        break;
    case P::snapPerpendicular:
        g.setPen(p.ink);
        g.drawLine(QPointF(2, 20), QPointF(22, 20));
        g.setPen(p.mark);
        g.drawLine(QPointF(12, 20), QPointF(12, 4));
        g.drawPolyline(QPolygonF({QPointF(12, 15), QPointF(17, 15), QPointF(17, 20)}));
        break;
    case P::snapTangent:
        g.setPen(p.ink);
        g.drawEllipse(QPointF(12, 14), 7, 7);
        g.setPen(p.mark);
        // At y = 7 the line just touches the circle, whose top is 14 - 7.
        g.drawLine(QPointF(2, 7), QPointF(22, 7));
        break;
    case P::snapNearest:
        g.setPen(p.ink);
        g.drawLine(QPointF(2, 20), QPointF(22, 8));
        g.setPen(p.mark);
        // The points are ordered so that the outline crosses itself in the middle, which makes an
        // hourglass; going round the corners in turn would give a plain box.
        g.drawPolygon(QPolygonF(
            {QPointF(8, 6), QPointF(16, 6), QPointF(8, 18), QPointF(16, 18), QPointF(8, 6)}));
        break;
    case P::snapInsertion:
        g.setPen(p.ink);
        g.drawLine(QPointF(8, 16), QPointF(21, 16));
        g.drawLine(QPointF(8, 16), QPointF(8, 4));
        g.setPen(p.mark);
        // Centred on (8, 16), where the two axes meet.
        g.drawRect(QRectF(3, 11, 10, 10));
        g.drawRect(QRectF(5, 13, 4, 4));
        break;
    case P::ortho:
        g.setPen(p.ink);
        g.drawLine(QPointF(4, 20), QPointF(4, 4));
        g.drawLine(QPointF(4, 20), QPointF(20, 20));
        g.setPen(p.mark);
        // The small square in the corner is the usual sign for a right angle.
        g.drawPolyline(QPolygonF({QPointF(4, 14), QPointF(10, 14), QPointF(10, 20)}));
        Dot(g, QPointF(4, 20), 1.6, p.mark.color());
        break;
    case P::snapModes:
        g.setPen(p.ink);
        for (int i = 0; i < 3; ++i) {
            g.drawRect(QRectF(3, 3.5 + 6.5 * i, 5, 5));
            g.drawLine(QPointF(11, 6 + 6.5 * i), QPointF(21, 6 + 6.5 * i));
        }
        g.setPen(p.mark);
        g.drawPolyline(QPolygonF({QPointF(3.5, 5.5), QPointF(5.5, 7.5), QPointF(9, 2.5)}));
        // The first tick moved down by 13, two rows of 6.5, so the first and third boxes are
        // ticked and the middle one is empty.
        g.drawPolyline(QPolygonF({QPointF(3.5, 18.5), QPointF(5.5, 20.5), QPointF(9, 15.5)}));
        break;
    case P::none:
        // No picture of its own: a neutral drafting mark.
        g.setPen(p.thin);
        g.drawLine(QPointF(12, 6), QPointF(12, 18));
        g.drawLine(QPointF(6, 12), QPointF(18, 12));
        break;
    }
}

} // namespace

// Returns a square pixmap with the command's picture on a transparent ground. Id 0 is not looked
// up, and it gets the same neutral mark as an id the catalogue does not have, so the caller
// receives a drawn icon in either case.
QPixmap CommandIcon(unsigned commandId, int size, bool disabled) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined until filled, and the pictures leave much of the area
    // unpainted.
    pixmap.fill(Qt::transparent);
    QPainter g(&pixmap);
    g.setRenderHint(QPainter::Antialiasing);
    // From here on everything is in grid units: at size 48 one unit is two pixels, at size 16 two
    // thirds of one.
    g.scale(size / kGrid, size / kGrid);
    const CCommandInfo* command = commandId != 0 ? FindCommand(commandId) : nullptr;
    Draw(g, command ? command->picture : P::none, MakePens(disabled));
    return pixmap;
}

// Puts the icons side by side in the order given, so the command at index i is found at x = i *
// size: the third of a 16-pixel strip starts at 32. An id of 0 still takes its place, with the
// neutral mark.
QPixmap ImageStrip(std::span<const unsigned> commands, int size) {
    QPixmap strip(size * static_cast<int>(commands.size()), size);
    strip.fill(Qt::transparent);
    QPainter g(&strip);
    for (size_t i = 0; i < commands.size(); ++i)
        g.drawPixmap(static_cast<int>(i) * size, 0, CommandIcon(commands[i], size));
    return strip;
}

QPixmap PaletteBitmap(bool large, bool disabled) {
    const int width = large ? 450 : 216, height = large ? 200 : 96;
    // Whole-number division: pixels left over when the size is no multiple of the column or row
    // count stay as a margin at the right or bottom.
    const int cw = width / kPaletteColumns, ch = height / kPaletteRows;
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(236, 236, 232));
    QPainter g(&pixmap);
    g.setPen(QColor(200, 200, 196));
    // Starts at 1, so lines are drawn between cells and none along the left or top edge.
    for (int c = 1; c < kPaletteColumns; ++c)
        g.drawLine(c * cw, 0, c * cw, height);
    for (int r = 1; r < kPaletteRows; ++r)
        g.drawLine(0, r * ch, width, r * ch);
    // The icon is square, so the smaller side of the cell decides; the 8 or 4 taken off leaves at
    // least 4 or 2 pixels free on each side.
    const int icon = std::min(cw, ch) - (large ? 8 : 4);
    for (int i = 0; i < kPaletteColumns * kPaletteRows; ++i) {
        unsigned id = PaletteCommands()[static_cast<size_t>(i)];
        // An empty slot leaves its cell blank but still counts, so the commands after it keep
        // their cells.
        if (id == 0)
            continue;
        // Slots run along the rows: the remainder gives the column and the quotient the row, and
        // half of the spare room centres the icon in its cell.
        int x = (i % kPaletteColumns) * cw + (cw - icon) / 2;
        int y = (i / kPaletteColumns) * ch + (ch - icon) / 2;
        g.drawPixmap(x, y, CommandIcon(id, icon, disabled));
    }
    return pixmap;
}

QPixmap AboutPicture() {
    QPixmap pixmap(120, 120);
    pixmap.fill(QColor(245, 248, 252));
    QPainter g(&pixmap);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(180, 200, 225), 1));
    // The squared paper is drawn before the scale is set, so it is in pixels: a line every 10,
    // which is every 2 grid units.
    for (int i = 10; i < 120; i += 10) {
        g.drawLine(i, 0, i, 120);
        g.drawLine(0, i, 120, i);
    }
    // 120 pixels over 24 units gives 5, so Pens and Grip fit here as they do in the icons; the ink
    // line comes out 9 pixels wide.
    g.scale(5, 5);
    Pens p = MakePens(false);
    g.setPen(p.ink);
    g.drawEllipse(QPointF(12, 12), 7, 7);
    g.setPen(p.accent);
    g.drawLine(QPointF(2, 21), QPointF(21, 2));
    Grip(g, QPointF(12, 12), p.mark);
    return pixmap;
}
