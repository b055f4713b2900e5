/*
 * Checks CompressStream and DecompressStream. Both return true on failure, so success is asserted
 * with EXPECT_FALSE. Round trips must give back the input and replace the destination's old
 * content. Bad sources must fail and leave the destination empty. An optional cap on the
 * decompressed size, and a default cap of MaxDecompressedSize, must refuse larger content.
 * ZeroBomb builds a small stream whose content goes beyond the default cap.
 */
#include "core/database/StreamCompression.h"

#include <gtest/gtest.h>

#include "tests/support/RandomBytes.h"

#include <zlib.h>

namespace {

constexpr qsizetype MiB = 1024 * 1024;

// Fails the calling test if compression reports an error.
QByteArray Compressed(const QByteArray& data) {
    QByteArray packed;
    EXPECT_FALSE(CompressStream(data, packed));
    return packed;
}

// A small stream that expands to `zeroMiB` MiB of zeros, built without holding them all.
QByteArray ZeroBomb(int zeroMiB) {
    // One MiB of zeros is fed again for each MiB wanted, so memory stays at two MiB buffers
    // whatever the size.
    const QByteArray zeros(MiB, '\0');
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    QByteArray out;
    QByteArray piece(MiB, Qt::Uninitialized);
    for (int i = 0; i < zeroMiB; ++i) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = static_cast<uInt>(zeros.size());
        // Only the last piece finishes the stream; earlier ones let deflate hold back output.
        const int flush = i + 1 == zeroMiB ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(piece.data());
            stream.avail_out = static_cast<uInt>(piece.size());
            deflate(&stream, flush);
            // Appends only what deflate produced: the piece size minus the output space it left
            // free.
            out.append(piece.constData(), piece.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

TEST(StreamCompression, RoundTrips) {
    const QByteArray samples[] = {
        QByteArray(), QByteArrayLiteral("<zb_Tasks>a small packet</zb_Tasks>"),
        QByteArray(3 * MiB + 17, 'x'),  // several input pieces
        RandomBytes(MiB + MiB / 2, 42), // output larger than one piece
    };
    for (const QByteArray& data : samples) {
        SCOPED_TRACE(data.size());
        // Prefilled so the checks prove the destination is replaced, not appended to.
        QByteArray packed = QByteArrayLiteral("old content is replaced");
        ASSERT_FALSE(CompressStream(data, packed));
        // A zlib stream holds at least a 2-byte header and a 4-byte Adler-32 trailer, even for
        // empty input.
        ASSERT_GE(packed.size(), 6);
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78); // zlib header, not raw deflate or gzip
        QByteArray unpacked = QByteArrayLiteral("old content is replaced");
        ASSERT_FALSE(DecompressStream(packed, unpacked));
        EXPECT_EQ(unpacked, data);
    }
}

TEST(StreamCompression, BadSourcesFailWithEmptyDestination) {
    const QByteArray good = Compressed(RandomBytes(4096, 42));
    QByteArray damaged = good;
    // Flipping bits in the middle damages the deflate data itself.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5a);
    QByteArray badChecksum = good;
    // The last byte belongs to the Adler-32 trailer, so only the checksum check can catch this.
    badChecksum[badChecksum.size() - 1] = static_cast<char>(badChecksum[badChecksum.size() - 1] ^ 1);

    struct Case {
        const char* what;
        QByteArray source;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not zlib", QByteArrayLiteral("plain text, not a stream")},
        {"damaged", damaged},
        {"wrong checksum", badChecksum},
        {"truncated", good.left(good.size() - 5)},
        {"header only", good.left(2)},
        {"trailing bytes", good + QByteArrayLiteral("junk")},
        {"two streams", good + good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray destination = QByteArrayLiteral("old");
        // True means failure here.
        EXPECT_TRUE(DecompressStream(c.source, destination));
        EXPECT_TRUE(destination.isEmpty());
    }
}

TEST(StreamCompression, RefusesContentBeyondTheCap) {
    const QByteArray packed = Compressed(QByteArray(3 * MiB, '\0'));
    QByteArray destination;
    // The cap is inclusive: content of exactly the cap's size is accepted.
    EXPECT_FALSE(DecompressStream(packed, destination, 3 * MiB)); // exactly at the cap is fine
    EXPECT_EQ(destination.size(), 3 * MiB);
    EXPECT_TRUE(DecompressStream(packed, destination, 3 * MiB - 1));
    EXPECT_TRUE(destination.isEmpty());
}

TEST(StreamCompression, DefaultCapStopsABomb) {
    // floor(MaxDecompressedSize / MiB) + 1 whole MiB is always more than MaxDecompressedSize, so
    // the content goes beyond the default cap by less than one MiB.
    const QByteArray bomb = ZeroBomb(static_cast<int>(MaxDecompressedSize / MiB) + 1);
    ASSERT_LT(bomb.size(), 2 * MiB);
    QByteArray destination;
    EXPECT_TRUE(DecompressStream(bomb, destination));
    EXPECT_TRUE(destination.isEmpty());
}

} // namespace
