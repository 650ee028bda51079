/*
 * Paints the main window's pictures at run time with QPainter; nothing is shared between calls,
 * and each call paints a new pixmap. CoilPicture works on a 32-unit grid scaled to the requested
 * size, so the same coil comes out at every size. Form1Icon gathers four of these sizes into one
 * icon. Form1Picture draws on a fixed 54 x 42 canvas.
 */
#include "Form1Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace quelvane {

namespace {

// A coil seen from the air side: a casing, vertical aluminium fins and staggered copper tubes,
// with a drop of condensate below. Drawn on a size x size canvas.
QPixmap CoilPicture(int size) {
    QPixmap pm(size, size);
    // The transparent fill lets the window frame show around the casing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Scales the 32-unit grid to pixels: at size 16, s = 0.5, so the casing is 14 x 10 pixels.
    const double s = size / 32.0;
    QRectF casing(2 * s, 3 * s, 28 * s, 20 * s);
    QLinearGradient g(casing.topLeft(), casing.bottomLeft());
    g.setColorAt(0, QColor(225, 240, 255));
    g.setColorAt(1, QColor(150, 190, 230));
    p.setPen(QPen(QColor(30, 60, 120), 1.2 * s));
    p.setBrush(g);
    p.drawRect(casing);
    p.setPen(QPen(QColor(120, 140, 160), 0.6 * s));
    for (double x = 4 * s; x < casing.right() - s; x += 2.5 * s)
        p.drawLine(QPointF(x, casing.top() + s), QPointF(x, casing.bottom() - s));
    p.setPen(QPen(QColor(120, 60, 20), 0.6 * s));
    p.setBrush(QColor(205, 115, 50));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            // Tubes are 5 units apart, and odd rows shift half a pitch to stagger them. Row 1,
            // column 0 sits at x = (2 + 4 + 2.5)s = 8.5s.
            double x = casing.left() + (4 + col * 5 + (row % 2) * 2.5) * s;
            double y = casing.top() + (4.5 + row * 5.5) * s;
            p.drawEllipse(QPointF(x, y), 1.7 * s, 1.7 * s);
        }
    QPainterPath drop;
    // The drop hangs from just below the casing's bottom edge (23 units) down to 31 units, as two
    // curves mirrored about x = 16.
    drop.moveTo(16 * s, 24 * s);
    drop.cubicTo(13 * s, 28 * s, 13 * s, 31 * s, 16 * s, 31 * s);
    drop.cubicTo(19 * s, 31 * s, 19 * s, 28 * s, 16 * s, 24 * s);
    p.setPen(QPen(QColor(20, 80, 170), 0.6 * s));
    p.setBrush(QColor(60, 140, 230));
    p.drawPath(drop);
    return pm;
}

} // namespace

QIcon Form1Icon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(CoilPicture(size));
    return icon;
}

QPixmap Form1Picture() {
    // Air passing a coil: a blue panel with three wavy air lines and a snowflake-like star.
    QPixmap pm(54, 42);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 54, 42);
    g.setColorAt(0, QColor(20, 70, 160));
    g.setColorAt(1, QColor(70, 160, 220));
    p.setPen(QPen(QColor(10, 30, 90), 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, 52, 40), 6, 6);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 3; ++k) {
        QPainterPath wave;
        double y = 11 + k * 10;
        wave.moveTo(6, y);
        wave.cubicTo(12, y - 5, 18, y + 5, 24, y);
        p.drawPath(wave);
    }
    const QPointF c(38, 21);
    for (int k = 0; k < 3; ++k) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(60.0 * k);
        // setTransform replaces the previous rotation rather than adding to it. Lines at 0, 60 and
        // 120 degrees therefore give six arms, each with barbs at both ends.
        p.setTransform(t);
        p.drawLine(QPointF(-10, 0), QPointF(10, 0));
        p.drawLine(QPointF(6, 0), QPointF(9, -3));
        p.drawLine(QPointF(6, 0), QPointF(9, 3));
        p.drawLine(QPointF(-6, 0), QPointF(-9, -3));
        p.drawLine(QPointF(-6, 0), QPointF(-9, 3));
    }
    return pm;
}

} // namespace quelvane
