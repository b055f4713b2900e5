#pragma once

#include <QString>

// Data folders and files are kept private to the user: folders 0700, files 0600.

// Creates the folder and any missing parent, each readable by its owner only. True when the
// folder exists afterwards (an existing folder keeps its permissions).
bool MakeOwnerOnlyFolder(const QString& path);

// For a folder the program names and fills alone (its log, backup, update and emergency-copy
// folders, never one the user chose): made as above, and when it exists already it is tightened
// to owner-only as well, since an earlier version made some of them open to others. A symbolic
// link or a folder of another user is left as it is. True when the folder exists afterwards.
bool MakeOwnerOnlyProgramFolder(const QString& path);

// Makes an existing file readable and writable by its owner only.
bool MakeOwnerOnlyFile(const QString& path);
