#pragma once

#include "ui/controls/ImageList.h"

#include <QSize>

// The first-run wizard's big pictures `ilBigImage`, beside each page's controls: 0 the welcome
// and the finish (a stopwatch), 1 the data folder, 2 the Trello boards. Drawn in code, like the
// program's other images.
ImageList PaintedWizardPictures();
inline constexpr QSize kWizardPictureSize(184, 180);
inline constexpr int kWizardPictureCount = 3;
