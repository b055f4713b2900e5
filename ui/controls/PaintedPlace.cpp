/*
 * Paints a widget's own background: a full fill with an optional one-pixel line along one edge, or
 * a smoothed rounded fill. The first constructor sets a line and leaves the radius at zero, and
 * the second sets a radius and no line. So paintEvent takes the plain-fill branch for the first
 * kind and the rounded branch for the second.
 */
#include "ui/controls/PaintedPlace.h"

#include <QPainter>

PaintedPlace::PaintedPlace(const QColor& fill, Qt::Edge lineEdge, const QColor& line, QWidget* parent)
    : QWidget(parent), fill_(fill), line_(std::pair{lineEdge, line}) {}

PaintedPlace::PaintedPlace(const QColor& fill, qreal cornerRadius, QWidget* parent)
    : QWidget(parent), fill_(fill), cornerRadius_(cornerRadius) {}

void PaintedPlace::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    // A positive radius chooses the antialiased rounded fill. Zero, the default, fills the whole
    // rectangle without smoothing.
    if (cornerRadius_ > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill_);
        painter.drawRoundedRect(QRectF(r), cornerRadius_, cornerRadius_);
    } else {
        painter.fillRect(r, fill_);
    }
    // Only the first constructor sets the line, so a place made with corners stops here.
    if (!line_)
        return;
    const auto& [edge, colour] = *line_;
    switch (edge) {
    case Qt::TopEdge:
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), colour);
        break;
    case Qt::BottomEdge:
        // QRect::bottom() is top + height - 1, so this strip lies on the last row inside the
        // widget rather than below it; right() on the right edge works the same way.
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), colour);
        break;
    case Qt::LeftEdge:
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), colour);
        break;
    case Qt::RightEdge:
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), colour);
        break;
    }
}
