#pragma once

#include <QString>

// The per-user application-data folder (~/.local/share on Linux) ending in "/"; then `sub` and
// "/" when `sub` is not empty, then `sub2` and "/" when both are not empty (a second
// sub-folder without a first is ignored). Nothing is created.
QString AppDataPath(const QString& sub = QString(), const QString& sub2 = QString());

// Replaces the platform folder, so tests work in a temporary folder and never in the real home.
// An empty path goes back to the platform folder.
void SetAppDataRoot(const QString& root);
