/*
 * Paints a ring with an arc over it whose length is the stored end angle. SetEndAngle clamps the
 * angle to 0..360 and repaints only on a change, and the widget lets mouse events pass through to
 * what lies under it.
 */
#include "ui/pages/IdleArc.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

const QColor kRingColor = QColor::fromRgba(0xFFD9D9D9);
const QColor kArcColor = QColor::fromRgba(0xFF4DA2D3);
constexpr int kRingWidth = 3;
constexpr int kArcWidth = 5;

} // namespace

IdleArc::IdleArc(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IdleArc::SetEndAngle(int degrees) {
    // Out-of-range input is clamped, so 400 becomes 360 and -5 becomes 0; an unchanged angle skips
    // update().
    degrees = std::clamp(degrees, 0, 360);
    if (degrees == endAngle_)
        return;
    endAngle_ = degrees;
    update();
}

void IdleArc::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Insets by the arc's pen width, so the wider arc stroke stays inside the widget.
    const QRectF area = QRectF(rect()).adjusted(kArcWidth, kArcWidth, -kArcWidth, -kArcWidth);
    painter.setPen(QPen(kRingColor, kRingWidth));
    painter.drawEllipse(area);
    // At 0 degrees only the ring is drawn.
    if (endAngle_ <= 0)
        return;
    QPen arc(kArcColor, kArcWidth);
    arc.setCapStyle(Qt::RoundCap);
    painter.setPen(arc);
    // Qt counts angles anticlockwise from three o'clock in sixteenths of a degree: start at
    // twelve o'clock and run clockwise.
    painter.drawArc(area, 90 * 16, -endAngle_ * 16);
}
