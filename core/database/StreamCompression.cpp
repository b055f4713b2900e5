#include "core/database/StreamCompression.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace {

constexpr qsizetype PieceSize = 1024 * 1024;
// Most inflated columns are a few kilobytes; larger content doubles the buffer from here.
constexpr qsizetype FirstBufferSize = 64 * 1024;
constexpr qsizetype MaxZlibChunk = std::numeric_limits<uInt>::max();

Bytef* InputBytes(const char* bytes) {
    // zlib's input pointer is not const-qualified but is only read.
    return reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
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
        stream.next_in = InputBytes(source.constData() + offset);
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
    StreamInflater inflater;
    const std::optional<qsizetype> size = inflater.Inflate(source, destination, maxSize);
    if (size)
        destination.resize(*size);
    else
        destination.clear();
    return !size;
}

StreamInflater::StreamInflater() : stream_(std::make_unique<z_stream>()) {
    ready_ = inflateInit(stream_.get()) == Z_OK;
}

StreamInflater::~StreamInflater() {
    if (ready_)
        inflateEnd(stream_.get());
}

std::optional<qsizetype> StreamInflater::Inflate(QByteArrayView source, QByteArray& buffer,
                                                 std::int64_t maxSize) {
    z_stream& stream = *stream_;
    beyondLimit_ = false;
    damagedContent_ = 0;
    if (!ready_ || source.isEmpty() || maxSize < 0 || inflateReset(&stream) != Z_OK)
        return std::nullopt;
    // One byte past the cap is room enough to notice content beyond it.
    const std::int64_t limit = maxSize + 1;
    if (buffer.size() < std::min<std::int64_t>(FirstBufferSize, limit))
        buffer.resize(std::min<std::int64_t>(FirstBufferSize, limit));
    // A failed stream may have left input behind.
    stream.next_in = nullptr;
    stream.avail_in = 0;
    const char* input = source.data();
    qsizetype inputLeft = source.size();
    qsizetype used = 0;
    for (;;) {
        if (stream.avail_in == 0 && inputLeft > 0) {
            const qsizetype chunk = std::min(inputLeft, MaxZlibChunk);
            stream.next_in = InputBytes(input);
            stream.avail_in = static_cast<uInt>(chunk);
            input += chunk;
            inputLeft -= chunk;
        }
        // Grows by doubling, in place: large outputs are common (the whole database) and
        // copying them piece by piece costs more than the inflating.
        if (used == buffer.size()) {
            if (used >= limit) {
                beyondLimit_ = true;
                return std::nullopt;
            }
            buffer.resize(std::min<std::int64_t>(buffer.size() * std::int64_t{2}, limit));
        }
        const auto room = static_cast<uInt>(std::min(buffer.size() - used, MaxZlibChunk));
        stream.next_out = reinterpret_cast<Bytef*>(buffer.data() + used);
        stream.avail_out = room;
        const int result = inflate(&stream, Z_NO_FLUSH);
        used += room - stream.avail_out;
        if (used > maxSize) {
            beyondLimit_ = true;
            return std::nullopt;
        }
        if (result == Z_STREAM_END)
            break;
        // Damaged data (or a preset dictionary we never write), or input that ended before the stream.
        const bool damaged = result != Z_OK && result != Z_BUF_ERROR;
        const bool cutShort = stream.avail_out != 0 && stream.avail_in == 0 && inputLeft == 0;
        if (damaged || cutShort) {
            damagedContent_ = used;
            return std::nullopt;
        }
    }
    // Unread input after the end means the data is not what we wrote.
    if (stream.avail_in != 0 || inputLeft != 0) {
        damagedContent_ = used;
        return std::nullopt;
    }
    return used;
}
