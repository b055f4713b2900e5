/*
 * Paints the two start/stop images in code. Each is a 96-pixel square with a coloured disc and a
 * white sign, turned into plain pixels before it goes into the image list. BeginDisc must run
 * before the sign is drawn: it clears the pixmap, begins the painter and leaves the white brush
 * the sign uses. Each image ends the painter before taking its pixels, as PixelsOf requires.
 */
#include "ui/controls/StartButtonIcons.h"

#include "ui/controls/PaintedIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSide = 96;
const QColor kRunning(0xE5, 0x6B, 0x5D);
const QColor kIdle(0x3C, 0xA8, 0x74);

// Starts painting a white sign on a coloured disc.
void BeginDisc(const QColor& colour, QPainter& painter, QPixmap& pixmap) {
    pixmap.fill(Qt::transparent);
    painter.begin(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The disc is inset by 4 on each side, so on the 96 square it spans 4 to 92 and its smoothed
    // rim is not clipped.
    painter.drawEllipse(QRectF(4, 4, kSide - 8, kSide - 8));
    painter.setBrush(Qt::white);
}

QIcon StopImage() {
    QPixmap pixmap(kSide, kSide);
    QPainter painter;
    BeginDisc(kRunning, painter, pixmap);
    // The 30-pixel square runs from 33 to 63 on both axes, so it is centred on 48, the disc's
    // centre.
    painter.drawRoundedRect(QRectF(33, 33, 30, 30), 4, 4);
    painter.end();
    return QIcon(PixelsOf(pixmap));
}

QIcon StartImage() {
    QPixmap pixmap(kSide, kSide);
    QPainter painter;
    BeginDisc(kIdle, painter, pixmap);
    QPainterPath triangle;
    // The triangle spans y 29 to 67, centred vertically on 48, with its tip at x 69.
    triangle.moveTo(39, 29);
    triangle.lineTo(69, 48);
    triangle.lineTo(39, 67);
    triangle.closeSubpath();
    painter.drawPath(triangle);
    painter.end();
    return QIcon(PixelsOf(pixmap));
}

} // namespace

ImageList PaintedStartButtons() {
    ImageList images;
    images.Set(0, StopImage());
    images.Set(1, StartImage());
    return images;
}
