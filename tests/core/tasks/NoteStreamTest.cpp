/*
 * Tests how a note's HTML is stored. EncodeNoteStream puts NoteFormatTag before the UTF-8 text and
 * compresses the result. DecodeNoteStream inflates the stream, checks the tag and returns the text
 * with a state of Html, Empty or Undecodable. Packed builds streams from any payload so that
 * damaged or foreign ones can be tried, and TaggedZeroBomb builds a small stream that inflates
 * past the payload limit. Both calls accept an optional limit on the payload size, tag included.
 */
#include "core/tasks/NoteStream.h"

#include "core/database/StreamCompression.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray Packed(const QByteArray& payload) {
    QByteArray packed;
    // Compresses the payload exactly as given, with no tag added, so a case controls everything
    // the stream holds.
    EXPECT_FALSE(CompressStream(payload, packed));
    return packed;
}

QByteArray Encoded(const QString& html) {
    const std::optional<QByteArray> stream = EncodeNoteStream(html);
    // Returns an empty array when encoding fails, so the calling test fails on this expectation
    // instead of on an empty optional.
    EXPECT_TRUE(stream.has_value());
    return stream.value_or(QByteArray());
}

// The tag followed by `zeroBytes` zeros, deflated piece by piece so the test never holds them.
QByteArray TaggedZeroBomb(qsizetype zeroBytes) {
    const QByteArray piece(1024 * 1024, '\0');
    z_stream stream{};
    // At the highest level a run of zeros deflates to very little. The stream holds the tag and
    // then zeros fed one mebibyte at a time from a single reused piece.
    deflateInit(&stream, Z_BEST_COMPRESSION);
    QByteArray out;
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    const auto feed = [&](QByteArrayView input, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream.avail_in = static_cast<uInt>(input.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream.avail_out = static_cast<uInt>(buffer.size());
            // A completely filled output buffer may mean deflate has more to give, so the loop
            // keeps draining until some room is left over.
            deflate(&stream, flush);
            out.append(buffer.constData(), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    feed(NoteFormatTag, Z_NO_FLUSH);
    for (qsizetype left = zeroBytes; left > 0; left -= piece.size()) {
        const qsizetype size = std::min(left, piece.size());
        // Only the last piece is fed with Z_FINISH. For example, with 3.5 MiB left in steps of 1
        // MiB, pieces of 1, 1, 1 and 0.5 MiB are sent, and the 0.5 MiB piece ends the stream.
        feed(QByteArrayView(piece).first(size), left == size ? Z_FINISH : Z_NO_FLUSH);
    }
    deflateEnd(&stream);
    return out;
}

TEST(NoteStream, RoundTripsHtmlWithCyrillicAndEveryStyle) {
    const QString html =
        u"<p align=\"center\" style=\"margin-left:40px\"><span style=\"font-weight:700;\">Жирный</span> "
        u"<span style=\"font-style:italic;\">курсив</span> <span style=\"text-decoration: underline;\">"
        u"подчёркнутый</span> <span style=\"text-decoration: line-through;\">зачёркнутый</span> "
        u"<span style=\"font-size:24pt;\">крупный</span> ✓ 😀</p>"_s;
    const QByteArray stream = Encoded(html);
    ASSERT_FALSE(stream.isEmpty());
    EXPECT_EQ(static_cast<unsigned char>(stream[0]), 0x78); // zlib with its header

    QByteArray payload;
    ASSERT_FALSE(DecompressStream(stream, payload));
    // The inflated payload starts with the tag, which shows that encoding adds it before
    // compressing.
    EXPECT_TRUE(payload.startsWith(NoteFormatTag));

    const DecodedNote decoded = DecodeNoteStream(stream);
    EXPECT_EQ(decoded.state, NoteStreamState::Html);
    // The Cyrillic, symbol and emoji text comes back unchanged through the UTF-8 round trip.
    EXPECT_EQ(decoded.html, html);
}

TEST(NoteStream, NoHtmlIsTheEmptyStreamAndTheEmptyStreamIsNoNote) {
    // Empty HTML encodes to an empty array, which is a value and not a refusal.
    EXPECT_EQ(EncodeNoteStream(QString()), QByteArray());
    EXPECT_EQ(EncodeNoteStream(u""_s), QByteArray());

    // An empty stream is a missing note, not a damaged one.
    const DecodedNote decoded = DecodeNoteStream(QByteArray());
    EXPECT_EQ(decoded.state, NoteStreamState::Empty);
    EXPECT_FALSE(decoded.IsUndecodable());
    EXPECT_TRUE(decoded.html.isEmpty());
    // A tag with nothing after it holds no note either.
    EXPECT_EQ(DecodeNoteStream(Packed(NoteFormatTag.toByteArray())).state, NoteStreamState::Empty);
}

TEST(NoteStream, StreamsThisProgramCannotReadAreUndecodableNotEmpty) {
    const QByteArray good = Encoded(u"<p>Заметка</p>"_s);
    // A stream that is cut short, not zlib, changed, followed by junk, wrongly tagged or holding
    // invalid UTF-8 after the tag must decode as Undecodable with no text, so that it is never
    // taken for a missing note.
    const struct {
        const char* what;
        QByteArray stream;
    } cases[] = {
        {"truncated", good.first(good.size() - 5)},
        {"cut to its header", good.first(2)},
        {"one byte", QByteArray("x")},
        {"not zlib", QByteArray("<p>plain html</p>")},
        {"bytes after the end", good + "junk"},
        {"flipped byte",
         [&good] {
             QByteArray damaged = good;
             // XOR with 0x55 changes the middle byte whatever its value.
             damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
             return damaged;
         }()},
        {"no tag (the old binary format)", Packed(QByteArray("-8 1 1\x00\x01\x02 rvf body", 18))},
        {"unknown tag", Packed("ZBN9\n<p>from a later version</p>")},
        {"tag without its line end", Packed("ZBN1<p>x</p>")},
        {"invalid UTF-8", Packed(NoteFormatTag.toByteArray() + "<p>\xC3\x28\xFF</p>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedNote decoded = DecodeNoteStream(c.stream);
        EXPECT_EQ(decoded.state, NoteStreamState::Undecodable);
        EXPECT_TRUE(decoded.IsUndecodable());
        EXPECT_TRUE(decoded.html.isEmpty());
    }
}

TEST(NoteStream, InflatingStopsAtThePayloadLimit) {
    // About 40 kB that would inflate past the limit: refused once the limit is passed.
    const QByteArray bomb = TaggedZeroBomb(MaxNotePayloadSize + 1024 * 1024);
    // The bomb is stored in under 100 KiB but would inflate to 1 MiB past MaxNotePayloadSize, so
    // refusing it shows the limit applies to the inflated size, not the stored size.
    ASSERT_LT(bomb.size(), 100 * 1024);
    EXPECT_EQ(DecodeNoteStream(bomb).state, NoteStreamState::Undecodable);

    // The limit counts the whole payload, tag included.
    const QByteArray stream = Encoded(u"<p>abc</p>"_s);
    // The payload is the tag plus the ten bytes of <p>abc</p>. A limit of exactly that size
    // decodes, and a limit one byte smaller refuses.
    const qsizetype payloadSize = NoteFormatTag.size() + 10;
    EXPECT_EQ(DecodeNoteStream(stream, payloadSize).state, NoteStreamState::Html);
    EXPECT_EQ(DecodeNoteStream(stream, payloadSize - 1).state, NoteStreamState::Undecodable);
}

TEST(NoteStream, HtmlBeyondTheLimitIsNotEncoded) {
    // It could never be read back, so the caller keeps the note it has.
    constexpr qsizetype limit = 1000;
    // With a limit of 1000, the text may use 1000 minus the tag's size in bytes, and one more
    // ASCII character is refused.
    const qsizetype fits = limit - NoteFormatTag.size();
    EXPECT_TRUE(EncodeNoteStream(QString(fits, u'a'), limit).has_value());
    EXPECT_FALSE(EncodeNoteStream(QString(fits + 1, u'a'), limit).has_value());
    // UTF-8 bytes count, not characters: two bytes each.
    EXPECT_TRUE(EncodeNoteStream(QString(fits / 2, u'ж'), limit).has_value());
    // fits / 2 two-byte characters take at most fits bytes, and one more character takes more than
    // fits bytes, so the limit counts encoded bytes.
    EXPECT_FALSE(EncodeNoteStream(QString(fits / 2 + 1, u'ж'), limit).has_value());
}

} // namespace
