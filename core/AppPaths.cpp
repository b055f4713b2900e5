#include "core/AppPaths.h"
