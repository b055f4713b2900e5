#include "core/DateHelpers.h"
