#include "core/UniqueId.h"
