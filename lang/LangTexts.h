#pragma once

// Every user-visible text is one global variable named after its key. Code reads the
// variables directly; the built-in sets and language files assign them all at once.

#include <QString>

#define ZB_TEXT(section, key, english, russian) extern QString key;
#include "lang/BuiltinTexts.inc"
#undef ZB_TEXT
