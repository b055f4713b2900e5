#pragma once

#include <functional>

class QWidget;

// Runs `onClick` when the left button is released over `widget` (a plain label made clickable
// without changing how it looks). The hand cursor shows it can be clicked.
void OnLeftClick(QWidget* widget, std::function<void()> onClick);
