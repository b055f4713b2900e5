/*
 * Returns the program's version, which the build supplies as ZB_PROGRAM_VERSION.
 */
#include "core/update/ProgramVersion.h"

#ifndef ZB_PROGRAM_VERSION
#error "the build gives the program's version"
#endif

QString ProgramVersion() {
    return QStringLiteral(ZB_PROGRAM_VERSION);
}
