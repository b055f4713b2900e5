#include "ui/controls/Glyph.h"

#include <QPainter>

Glyph::Glyph(QWidget* parent) : QWidget(parent) {}

void Glyph::SetImages(const ImageList& images) {
    images_ = images;
    update();
}

void Glyph::SetImageIndex(int index) {
    if (index == imageIndex_)
        return;
    imageIndex_ = index;
    update();
}

void Glyph::SetOpacity(qreal opacity) {
    if (qFuzzyCompare(opacity, opacity_))
        return;
    opacity_ = opacity;
    update();
}

QSize Glyph::sizeHint() const {
    return {18, 18};
}

void Glyph::paintEvent(QPaintEvent*) {
    const QIcon icon = images_.Icon(imageIndex_);
    if (icon.isNull() || opacity_ <= 0.0)
        return;
    const int side = qMin(width(), height());
    const QRect target((width() - side) / 2, (height() - side) / 2, side, side);
    QPainter painter(this);
    painter.setOpacity(opacity_);
    icon.paint(&painter, target);
}
