#include "ui/controls/Glyph.h"

#include <QEvent>
#include <QPainter>

namespace {

// A disabled glyph is drawn this much fainter, so it looks as dead as it is.
constexpr qreal kDisabledFade = 0.35;

} // namespace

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

void Glyph::changeEvent(QEvent* event) {
    // A hand over a glyph that does nothing would promise a click.
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled() && testAttribute(Qt::WA_SetCursor) && cursor().shape() == Qt::PointingHandCursor) {
            handWhileEnabled_ = true;
            setCursor(Qt::ArrowCursor);
        } else if (isEnabled() && handWhileEnabled_) {
            handWhileEnabled_ = false;
            setCursor(Qt::PointingHandCursor);
        }
        update();
    }
    QWidget::changeEvent(event);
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
    painter.setOpacity(isEnabled() ? opacity_ : opacity_ * kDisabledFade);
    icon.paint(&painter, target);
}
