#pragma once

#include "ui/controls/ImageList.h"

// The header's start/stop glyph `ilStartButtons`: image 0 (stop) while a task runs, image 1
// (start) otherwise. Drawn in code, like the program's other small images.
ImageList PaintedStartButtons();
