/*
 * Turns a note's HTML into its stored stream and back. Encoding measures the HTML against the
 * default note bounds, puts the format tag in front, checks the payload size and compresses.
 * Decoding inflates under the same payload cap, requires the tag, decodes strict UTF-8 and
 * measures the HTML again, so HTML refused on the way in is also refused on the way out.
 */
#include "core/tasks/NoteStream.h"

#include "core/database/StreamCompression.h"
#include "core/log/Log.h"
#include "core/tasks/NoteHtmlBounds.h"

#include <QStringDecoder>

std::optional<QByteArray> EncodeNoteStream(const QString& html, std::int64_t maxPayload) {
    if (html.isEmpty())
        return QByteArray();
    if (MeasureNoteHtml(html) != NoteHtmlFit::Within)
        return std::nullopt;
    QByteArray payload = NoteFormatTag.toByteArray();
    payload += html.toUtf8();
    if (payload.size() > maxPayload)
        return std::nullopt;
    QByteArray stream;
    // A true result from CompressStream is taken as failure, and the caller keeps its current
    // note.
    if (CompressStream(payload, stream))
        return std::nullopt;
    return stream;
}

DecodedNote DecodeNoteStream(const QByteArray& stream, std::int64_t maxPayload) {
    if (stream.isEmpty())
        return {};
    const DecodedNote undecodable{NoteStreamState::Undecodable, {}};
    QByteArray payload;
    if (DecompressStream(stream, payload, maxPayload))
        return undecodable;
    // Notes written before the tag existed (another editor's own format) inflate fine but do
    // not start with it.
    if (!payload.startsWith(NoteFormatTag))
        return undecodable;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The stateful decoder reports bad UTF-8 through hasError instead of quietly substituting
    // characters, so a damaged payload reads as Undecodable.
    QString html = decoder(QByteArrayView(payload).sliced(NoteFormatTag.size()));
    if (decoder.hasError())
        return undecodable;
    // A stream holding only the tag reads as no note, the same as the empty stream that empty HTML
    // encodes to.
    if (html.isEmpty())
        return {};
    if (MeasureNoteHtml(html) != NoteHtmlFit::Within) {
        LogIt(QStringLiteral("Note: the note holds more nesting, paragraphs or pieces than a note may"));
        return undecodable;
    }
    return {NoteStreamState::Html, html};
}
