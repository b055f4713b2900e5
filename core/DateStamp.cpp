#include "core/DateStamp.h"
