#include "core/StreamCompression.h"

#include <zlib.h>

#include <algorithm>

namespace {

constexpr qsizetype PieceSize = 1024 * 1024;

Bytef* InputBytes(const QByteArray& source, qsizetype offset) {
    // zlib's input pointer is not const-qualified but is only read.
    return reinterpret_cast<Bytef*>(const_cast<char*>(source.constData() + offset));
}

} // namespace

bool CompressStream(const QByteArray& source, QByteArray& destination) {
    destination.clear();
    z_stream stream{};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return true;

    QByteArray piece(PieceSize, Qt::Uninitialized);
    qsizetype offset = 0;
    bool failed = false;
    int result = Z_OK;
    do {
        const qsizetype inputSize = std::min(PieceSize, source.size() - offset);
        stream.next_in = InputBytes(source, offset);
        stream.avail_in = static_cast<uInt>(inputSize);
        offset += inputSize;
        const int flush = offset >= source.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(piece.data());
            stream.avail_out = static_cast<uInt>(PieceSize);
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) {
                failed = true;
                break;
            }
            destination.append(piece.constData(), PieceSize - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (!failed && result != Z_STREAM_END);

    deflateEnd(&stream);
    return failed;
}

bool DecompressStream(const QByteArray& source, QByteArray& destination, std::int64_t maxSize) {
    destination.clear();
    if (source.isEmpty() || maxSize < 0)
        return true;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return true;

    // Inflates straight into the destination, which grows by doubling: large outputs are common
    // (the whole database) and copying them piece by piece costs more than the inflating.
    qsizetype used = 0;
    qsizetype offset = 0;
    bool failed = false;
    bool ended = false;
    while (!failed && !ended && offset < source.size()) {
        const qsizetype inputSize = std::min(PieceSize, source.size() - offset);
        stream.next_in = InputBytes(source, offset);
        stream.avail_in = static_cast<uInt>(inputSize);
        offset += inputSize;
        do {
            // One byte past the cap is room enough to notice content beyond it.
            const auto window = static_cast<uInt>(std::min<std::int64_t>(PieceSize, maxSize + 1 - used));
            if (destination.size() - used < window)
                destination.resize(
                    std::min<std::int64_t>(std::max(destination.size() * 2, used + window), maxSize + 1));
            stream.next_out = reinterpret_cast<Bytef*>(destination.data() + used);
            stream.avail_out = window;
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
                failed = true; // damaged data, or a preset dictionary we never write
                break;
            }
            used += window - stream.avail_out;
            if (used > maxSize) {
                failed = true;
                break;
            }
            if (result == Z_STREAM_END) {
                ended = true;
                break;
            }
        } while (stream.avail_out == 0);
    }
    // Unread input after the end means the data is not what we wrote.
    if (!ended || stream.avail_in != 0 || offset < source.size())
        failed = true;
    inflateEnd(&stream);
    if (failed)
        destination.clear();
    else
        destination.resize(used);
    return failed;
}
