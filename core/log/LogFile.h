#pragma once

#include "lang/DateTime.h"

#include <QByteArray>
#include <QString>

// The plain-text log: one file per day of start, one line per entry.

// The log folder's file for `day`: folder + "yyyy-mm-dd.log". A trailing "/" or "\" on the
// folder is optional.
QString LogFileName(const QString& folder, DateTime day);

// "hh:nn:ss - text" and CR LF, in UTF-8. Line breaks and other control characters in the text
// become blanks, so one entry is always one line.
QByteArray LogLine(DateTime now, const QString& text);

// Appends one line stamped with CurrentClock(), opening and closing the file each time so a
// crash loses nothing. A new file is readable by its owner only. A symbolic link is followed
// only to a regular file of this user (AtomicFile::ResolveTarget). False on any error.
bool AppendLogLine(const QString& path, const QString& text);
