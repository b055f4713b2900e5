#pragma once

#include <QPoint>

class QWidget;

// Moves `popup`, a callout of its own top-level, to `wanted` (the global place of its top-left
// corner), shifted the least that keeps it inside the window that holds `inside`: a callout
// beside a control at the window's edge does not stick out of the window.
void MoveCalloutInside(QWidget& popup, QPoint wanted, const QWidget* inside);
