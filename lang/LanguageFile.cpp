#include "lang/LanguageFile.h"
