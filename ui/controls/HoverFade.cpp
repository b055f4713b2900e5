/*
 * Fades a glyph's opacity on pointer enter and leave: a filter owned by the glyph watches its
 * Enter and Leave events and drives an animation whose every value is written to the glyph through
 * SetOpacity.
 */
#include "ui/controls/HoverFade.h"

#include "ui/controls/Glyph.h"

#include <QEvent>
#include <QVariantAnimation>

namespace {

constexpr int kFadeMs = 300;

class HoverFadeFilter : public QObject {
public:
    HoverFadeFilter(Glyph* glyph, double restingOpacity)
        : QObject(glyph), glyph_(glyph), resting_(restingOpacity), animation_(this) {
        animation_.setDuration(kFadeMs);
        connect(&animation_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { glyph_->SetOpacity(value.toReal()); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == glyph_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
            FadeTo(event->type() == QEvent::Enter ? 1.0 : resting_);
        return false;
    }

private:
    void FadeTo(double target) {
        animation_.stop();
        // Starting from the opacity shown now lets a fade that is cut short turn back from where
        // it stood; the duration stays 300 ms however short the way.
        animation_.setStartValue(glyph_->Opacity());
        animation_.setEndValue(target);
        animation_.start();
    }

    Glyph* glyph_;
    double resting_;
    QVariantAnimation animation_;
};

} // namespace

void FadeOnHover(Glyph* glyph, double restingOpacity) {
    if (glyph)
        glyph->installEventFilter(new HoverFadeFilter(glyph, restingOpacity));
}
