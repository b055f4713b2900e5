#pragma once

#include <QString>

// The per-user application-data folder (~/.local/share on Linux) ending in "/"; then `sub` and
// "/" when `sub` is not empty, then `sub2` and "/" when both are not empty (a second
// sub-folder without a first is ignored). Nothing is created.
QString AppDataPath(const QString& sub = QString(), const QString& sub2 = QString());

// The per-user state folder ($XDG_STATE_HOME, else ~/.local/state) ending in "/", then `sub`
// and `sub2` as above. Nothing is created.
QString AppStatePath(const QString& sub = QString(), const QString& sub2 = QString());

// Replaces the platform folders, so tests work in a temporary folder and never in the real home:
// the data folder becomes `root`, the state folder `root` + "/state". An empty path goes back to
// the platform folders.
void SetAppDataRoot(const QString& root);
