#include "core/StreamCompression.h"
