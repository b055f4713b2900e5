#include "lang/RelativeDateText.h"
