/*
 * Paints the whole widget as one antialiased rounded rectangle in the colour given at
 * construction, with no outline.
 */
#include "ui/pages/ColorSwatch.h"

#include <QPainter>

ColorSwatch::ColorSwatch(QWidget* parent, std::uint32_t argb, int radius)
    : QWidget(parent), color_(QColor::fromRgba(argb)), radius_(radius) {}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawRoundedRect(rect(), radius_, radius_);
}
