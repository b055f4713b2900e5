#include "core/ColumnDecoder.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr qsizetype FirstBufferSize = 64 * 1024;
constexpr std::int8_t NotBase64 = -1;

constexpr std::array<std::int8_t, 256> MakeBase64Values() {
    std::array<std::int8_t, 256> values{};
    values.fill(NotBase64);
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}

constexpr std::array<std::int8_t, 256> kBase64Values = MakeBase64Values();

} // namespace

ColumnDecoder::ColumnDecoder() {
    ready_ = inflateInit(&stream_) == Z_OK;
}

ColumnDecoder::~ColumnDecoder() {
    if (ready_)
        inflateEnd(&stream_);
}

bool ColumnDecoder::DecodeBase64(QByteArrayView text, QByteArray& out) {
    out.clear();
    const qsizetype size = text.size();
    if (size % 4 != 0)
        return false;
    if (size == 0)
        return true;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype padding = in[size - 1] != '=' ? 0 : in[size - 2] != '=' ? 1 : 2;
    out.resize(size / 4 * 3 - padding);
    auto* dest = reinterpret_cast<unsigned char*>(out.data());
    const qsizetype whole = padding == 0 ? size : size - 4;
    int bad = 0;
    for (qsizetype i = 0; i < whole; i += 4) {
        const int a = kBase64Values[in[i]], b = kBase64Values[in[i + 1]], c = kBase64Values[in[i + 2]],
                  d = kBase64Values[in[i + 3]];
        bad |= a | b | c | d; // a negative value sets the sign bit
        const unsigned bits = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6) | unsigned(d);
        *dest++ = static_cast<unsigned char>(bits >> 16);
        *dest++ = static_cast<unsigned char>(bits >> 8);
        *dest++ = static_cast<unsigned char>(bits);
    }
    if (padding != 0) {
        const qsizetype i = size - 4;
        const int a = kBase64Values[in[i]], b = kBase64Values[in[i + 1]];
        const int c = padding == 1 ? kBase64Values[in[i + 2]] : 0;
        bad |= a | b | c;
        const unsigned bits = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6);
        *dest++ = static_cast<unsigned char>(bits >> 16);
        if (padding == 1)
            *dest++ = static_cast<unsigned char>(bits >> 8);
    }
    if (bad < 0) {
        out.clear();
        return false;
    }
    return true;
}

std::optional<QByteArrayView> ColumnDecoder::Decompressed(QByteArrayView base64, qsizetype maxSize) {
    if (!DecodeBase64(base64, compressed_))
        return std::nullopt;
    return Inflated(compressed_, maxSize);
}

std::optional<QByteArrayView> ColumnDecoder::Inflated(QByteArrayView source, qsizetype maxSize) {
    if (!ready_ || source.isEmpty() || maxSize < 0 || source.size() > std::numeric_limits<uInt>::max() ||
        inflateReset(&stream_) != Z_OK)
        return std::nullopt;
    // zlib's input pointer is not const-qualified but is only read.
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(source.data()));
    stream_.avail_in = static_cast<uInt>(source.size());
    // One byte past the cap is room enough to notice content beyond it.
    const qsizetype limit = maxSize + 1;
    if (content_.size() < std::min(FirstBufferSize, limit))
        content_.resize(std::min(FirstBufferSize, limit));
    qsizetype used = 0;
    for (;;) {
        if (used == content_.size()) {
            if (used >= limit)
                return std::nullopt;
            content_.resize(std::min(content_.size() * 2, limit));
        }
        const auto room =
            static_cast<uInt>(std::min<qsizetype>(content_.size() - used, std::numeric_limits<uInt>::max()));
        stream_.next_out = reinterpret_cast<Bytef*>(content_.data() + used);
        stream_.avail_out = room;
        const int result = inflate(&stream_, Z_NO_FLUSH);
        used += room - stream_.avail_out;
        if (used > maxSize)
            return std::nullopt;
        if (result == Z_STREAM_END)
            break;
        if (result != Z_OK && result != Z_BUF_ERROR)
            return std::nullopt; // damaged data, or a preset dictionary we never write
        if (stream_.avail_out != 0 && stream_.avail_in == 0)
            return std::nullopt; // the input ended before the stream did
    }
    // Unread input after the end means the data is not what we wrote.
    if (stream_.avail_in != 0)
        return std::nullopt;
    return QByteArrayView(content_.constData(), used);
}
