#pragma once

#include <QPalette>

// The program's look: the Fusion style with a calm dark palette. Call once after the
// application object exists and before any window.
void ApplyAppStyle();

// The dark palette alone. Disabled entries, in menus as elsewhere, show dimmer than enabled ones.
QPalette AppPalette();
