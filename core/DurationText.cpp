#include "core/DurationText.h"
