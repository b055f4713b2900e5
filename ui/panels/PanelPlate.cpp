/*
 * Paints a dark rounded rectangle filling the widget, and lets every mouse event pass through to
 * the widgets behind it.
 */
#include "ui/panels/PanelPlate.h"

#include <QPainter>

PanelPlate::PanelPlate(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PanelPlate::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x26, 0x2B, 0x32));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}
