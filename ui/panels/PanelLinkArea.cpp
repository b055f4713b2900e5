/*
 * A widget that stays fully transparent until the pointer enters, then draws a faint white rounded
 * plate over its whole rect, and turns transparent again when the pointer leaves.
 */
#include "ui/panels/PanelLinkArea.h"

#include "ui/controls/WidgetOpacity.h"

#include <QEvent>
#include <QPainter>

PanelLinkArea::PanelLinkArea(QWidget* parent) : QWidget(parent) {
    SetWidgetOpacity(this, 0);
}

bool PanelLinkArea::event(QEvent* event) {
    if (event->type() == QEvent::Enter)
        SetWidgetOpacity(this, 1);
    else if (event->type() == QEvent::Leave)
        SetWidgetOpacity(this, 0);
    return QWidget::event(event);
}

void PanelLinkArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 22));
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}
