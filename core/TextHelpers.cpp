#include "core/TextHelpers.h"
