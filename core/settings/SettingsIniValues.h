#pragma once

#include "lang/DateTime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

class IniDocument;

// The value forms of the settings file. Readers never fail: a missing key gives the default,
// and a value that is there but cannot be read gives the default and sets *bad, so the loader
// can log it and go on.

// The most a compressed value of `packedSize` bytes may inflate to.
std::int64_t MaxIniInflatedSize(qsizetype packedSize);

bool ReadIniBool(const IniDocument& ini, const QString& section, const QString& key, bool defaultValue,
                 bool* bad);
int ReadIniInt(const IniDocument& ini, const QString& section, const QString& key, int defaultValue,
               bool* bad);
// A stamp that is not 14 characters long reads as 0 (nothing stored); one that forms no date as 0
// and bad.
DateTime ReadIniStamp(const IniDocument& ini, const QString& section, const QString& key, bool* bad);
// Upper- or lower-case hexadecimal; an odd length or any other character is bad (empty result).
QByteArray ReadIniBytes(const IniDocument& ini, const QString& section, const QString& key, bool* bad);
// Hexadecimal of a zlib stream of UTF-8 lines; no value or an empty value gives no lines.
QStringList ReadIniCompressedLines(const IniDocument& ini, const QString& section, const QString& key,
                                   bool* bad);
// The same for the decompressed bytes themselves (the card cache is an ini text of its own).
QByteArray ReadIniCompressedBytes(const IniDocument& ini, const QString& section, const QString& key,
                                  bool* bad);

// Whether a key can stand in the file as it is: not empty, no "=", "[" or "]", no control
// character, no blanks at its ends and no leading ";". Identifiers that fail are refused.
bool IsStorableIniKey(const QString& key);
// Logs that a key was refused (identifiers only; never a value).
void LogRefusedIniKey(const QString& key);

// Writers. "1"/"0", decimal, stamp, upper-case hexadecimal.
void WriteIniBool(IniDocument& ini, const QString& section, const QString& key, bool value);
void WriteIniInt(IniDocument& ini, const QString& section, const QString& key, int value);
void WriteIniStamp(IniDocument& ini, const QString& section, const QString& key, DateTime value);
void WriteIniBytes(IniDocument& ini, const QString& section, const QString& key, const QByteArray& value);
// False when the lines cannot be compressed (nothing is written then).
bool WriteIniCompressedLines(IniDocument& ini, const QString& section, const QString& key,
                             const QStringList& lines);
bool WriteIniCompressedBytes(IniDocument& ini, const QString& section, const QString& key,
                             const QByteArray& bytes);

// A list of lines as the file's compressed values hold them: a byte-order mark, then every line
// followed by CR LF; and back (CR, LF and CR LF all end a line; a last line without an end counts).
QByteArray LinesToUtf8(const QStringList& lines);
QStringList Utf8ToLines(const QByteArray& bytes, bool* bad);

QString BytesToHex(const QByteArray& bytes);
bool HexToBytes(const QString& hex, QByteArray& bytes);

// Whether a name is one of the file's own sections (or of its section families). A client or
// category folder names its own section, so a folder with such an identifier would overwrite
// another part of the file: it is neither read nor written.
bool IsReservedSectionName(const QString& name);
