/*
 * Sets and reads a widget's opacity, and whether it takes pointer events. A Glyph keeps its
 * opacity itself. Any other widget gets a QGraphicsOpacityEffect made on demand and removed again
 * at full opacity. WidgetOpacity reads whichever one holds the value and gives 1.0 when neither
 * does. The hit test is the inverse of Qt's transparent-for-mouse attribute.
 */
#include "ui/controls/WidgetOpacity.h"

#include "ui/controls/Glyph.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

void SetWidgetOpacity(QWidget* widget, qreal opacity) {
    if (auto* glyph = qobject_cast<Glyph*>(widget)) {
        glyph->SetOpacity(opacity);
        return;
    }
    // Only an opacity effect is reused; any other graphics effect on the widget is replaced below
    // once opacity drops under 1.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (opacity >= 1.0) {
        if (effect)
            widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

qreal WidgetOpacity(const QWidget* widget) {
    if (auto* glyph = qobject_cast<const Glyph*>(widget))
        return glyph->Opacity();
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect()))
        return effect->opacity();
    return 1.0;
}

void SetHitTest(QWidget* widget, bool on) {
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, !on);
}

bool HitTest(const QWidget* widget) {
    return !widget->testAttribute(Qt::WA_TransparentForMouseEvents);
}
