#pragma once

#include "lang/DateTime.h"

// A local date and time for tests, written as its parts; the parts must form a real moment.
inline DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s, ms);
}
