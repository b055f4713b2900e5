#pragma once

#include <QString>

// The program's version as the build's project gives it, always four numbers ("2.12.3.0"): shown
// in the settings panel, compared by the version check and written at the top of each session's log.
QString ProgramVersion();
