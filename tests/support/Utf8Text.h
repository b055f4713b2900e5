#pragma once

#include <QString>

// A text written as a UTF-8 literal, for tests full of non-ASCII samples.
inline QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}
