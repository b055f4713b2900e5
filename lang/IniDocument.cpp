#include "lang/IniDocument.h"
