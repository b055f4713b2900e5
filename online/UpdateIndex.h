#pragma once

#include "online/UpdateVersion.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reading the update index: an ini text (UTF-8) with one section per item and the keys
// "Version", "Size", "Date" (ddmmyyyy) and "FileUrl", all optional.

// The most the index may hold; a larger reply is not an index.
inline constexpr qsizetype MaxUpdateIndexBytes = 256 * 1024;
inline constexpr qsizetype MaxUpdateIndexSections = 100;
inline constexpr qsizetype MaxUpdateIndexKeys = 1000;

struct UpdateIndexEntry {
    bool found = false; // the section is there and has at least one of the four keys
    TQVL_Version version;
    QString sha256; // "Sha256": the installer's hash in hex, lower case; empty when not given
};

struct UpdateIndexRead {
    QList<UpdateIndexEntry> entries; // one per asked section, in order
    bool anyKnownKey = false;        // some asked section had one of the keys
};

// The offered version of each section; an empty section name finds nothing.
UpdateIndexRead ReadUpdateIndex(const QByteArray& bytes, const QStringList& sections);

// "Size": the digits, and a leading "-" (every other character is ignored). A number too large
// for 64 bits reads -1, which no file matches.
std::int64_t ParseIndexSize(const QString& text);
// "Date": exactly 8 characters, day, month and year; anything else is no date.
DateTime ParseIndexDate(const QString& text);
