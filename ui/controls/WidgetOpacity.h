#pragma once

#include <QtGlobal>

class QWidget;

// Opacity of any widget: a glyph paints itself at it, other widgets get an opacity effect
// (none at full opacity, so opaque widgets cost nothing).
void SetWidgetOpacity(QWidget* widget, qreal opacity);
qreal WidgetOpacity(const QWidget* widget);

// Hit test off lets the pointer pass through the widget.
void SetHitTest(QWidget* widget, bool on);
bool HitTest(const QWidget* widget);
