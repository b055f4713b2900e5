#pragma once

#include "ui/controls/ImageList.h"

// The main window's `ilBlue18`: the 18x18 light-blue glyphs of the dialog titles, the page fields,
// the combo rows, the menus, the search bars and the text links. Drawn in code, like the program's
// other small images; every index below kBlueIconCount has an image (a plain dot where no symbol
// is needed).
inline constexpr int kBlueIconCount = 96;
inline constexpr int kBlueIconSide = 18;

ImageList PaintedBlueIcons();
