#pragma once

#include <QPoint>

class QRect;
class QWidget;

// Moves `popup`, a callout of its own top-level, to `wanted` (the global place of its top-left
// corner), shifted the least that keeps it inside the window that holds `inside`: a callout
// beside a control at the window's edge does not stick out of the window.
void MoveCalloutInside(QWidget& popup, QPoint wanted, const QWidget* inside);

// Moves `popup` just under `anchor` (a control's global rectangle), right edges together, kept
// inside the window that holds `inside`.
void MoveCalloutUnder(QWidget& popup, const QRect& anchor, const QWidget* inside);
