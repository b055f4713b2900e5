#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// A note as a task keeps it (and the working note in the settings): zlib, with its header, of
// UTF-8 bytes that begin with the format tag and go on with the document's HTML. No note at all
// is the empty stream.

inline constexpr QByteArrayView NoteFormatTag = "ZBN1\n";

// The largest payload (tag and HTML) a note may have. Inflating stops here, so a damaged or
// hostile stream cannot fill memory, and a note beyond it is never written, since it could not
// be read back.
inline constexpr std::int64_t MaxNotePayloadSize = std::int64_t{32} * 1024 * 1024;

enum class NoteStreamState {
    Empty,       // no note
    Html,        // the note's HTML
    Undecodable, // damaged, truncated, too large, past the bounds of a note's HTML, or in a
                 // format this program cannot read
};

struct DecodedNote {
    NoteStreamState state = NoteStreamState::Empty;
    QString html; // only for Html

    bool IsUndecodable() const { return state == NoteStreamState::Undecodable; }
};

// The stream for a document's HTML; empty HTML gives the empty stream. Nothing when the HTML is
// beyond the payload limit or the bounds of NoteHtmlBounds (it could not be read back) or
// compressing failed: the caller keeps the note it has.
std::optional<QByteArray> EncodeNoteStream(const QString& html, std::int64_t maxPayload = MaxNotePayloadSize);

// Never throws; every stream that is not empty and not one this program wrote reads as
// Undecodable, so a caller can tell it apart from no note and leave the stored bytes alone.
DecodedNote DecodeNoteStream(const QByteArray& stream, std::int64_t maxPayload = MaxNotePayloadSize);
