#pragma once

#include <QString>

// Data folders and files are kept private to the user: folders 0700, files 0600.

// Creates the folder and any missing parent, each readable by its owner only. True when the
// folder exists afterwards (an existing folder keeps its permissions).
bool MakeOwnerOnlyFolder(const QString& path);

// Makes an existing file readable and writable by its owner only.
bool MakeOwnerOnlyFile(const QString& path);
