#pragma once

#include "core/database/TaskRow.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

// The bytes of the task database file: an XML data packet with one ROW element per task.
namespace TaskPacket {

// Limits against hostile files. A real database holds some megabytes; these bound the memory a
// damaged or crafted file can claim while it is parsed.
inline constexpr qsizetype kMaxFileBytes = qsizetype(512) * 1024 * 1024;
// Longest run of text between markup, which bounds every attribute value.
inline constexpr qsizetype kMaxValueBytes = qsizetype(64) * 1024 * 1024;

// The empty database written when none exists: UTF-8 with a byte-order mark, three CRLF lines.
QByteArray TemplateBytes();

// The whole packet on one line, without a byte-order mark (the declaration names UTF-8).
QByteArray Write(const QList<TaskRow>& rows);

// Takes the next pieces of the packet, in order; they stay valid only during the call. Answers
// false to stop the writing.
using PieceSink = std::function<bool(std::span<const QByteArrayView> pieces)>;
// Write's bytes, handed over a batch of pieces at a time: the rows' columns straight from where
// the rows keep them, so no copy of the whole packet is made. Answers false when the sink stopped.
bool WriteInPieces(const QList<TaskRow>& rows, const PieceSink& sink);

// Whether Write gives the identifier back exactly: XML cannot carry a lone surrogate, U+FFFE,
// U+FFFF or a control character other than tab, line feed and carriage return.
bool IsWritableIdentifier(QStringView uid);

struct ParseResult {
    bool readable = false;
    QString error;        // why the packet was refused
    QList<TaskRow> rows;  // in file order
    QStringList warnings; // damaged columns, read as empty
};

// Accepts any XML declaration, a byte-order mark or none, and any layout of the markup. Refuses
// DTDs, entities other than the predefined and numeric ones, malformed XML, a root other than
// DATAPACKET and a packet without ROWDATA directly inside it. Unknown elements and attributes
// are ignored, and so are ROW elements outside ROWDATA. A row whose identifier could not be
// written back exactly (IsWritableIdentifier) is damaged: its identifier reads as empty.
//
// Plain rows in UTF-8 (the usual case) are scanned directly from the bytes, and their columns
// decoded from there, on several threads for a large file; anything unusual,
// a declared encoding other than UTF-8 included, is left to ParseWithXmlReader, which decides
// every file the same way, only slower.
ParseResult Parse(const QByteArray& bytes);
ParseResult ParseWithXmlReader(const QByteArray& bytes);

} // namespace TaskPacket
