#include "core/ColumnDecoder.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr std::int8_t NotBase64 = -1;

// The standard alphabet: A-Z, a-z, 0-9, "+", "/".
constexpr std::int8_t Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z')
        return static_cast<std::int8_t>(c - 'A');
    if (c >= 'a' && c <= 'z')
        return static_cast<std::int8_t>(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return static_cast<std::int8_t>(c - '0' + 52);
    return c == '+' ? 62 : c == '/' ? 63 : NotBase64;
}

constexpr std::array<std::int8_t, 256> MakeBase64Values() {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[static_cast<size_t>(c)] = Base64Value(static_cast<unsigned char>(c));
    return values;
}

constexpr std::array<std::int8_t, 256> kBase64Values = MakeBase64Values();

// The same alphabet without branches or lookups, so the compiler checks many bytes at once: a
// load checks every column of the file.
constexpr bool IsBase64Char(unsigned char c) {
    return (static_cast<unsigned char>((c | 0x20) - 'a') < 26) | (static_cast<unsigned char>(c - '0') < 10) |
           (c == '+') | (c == '/');
}

constexpr bool SameAlphabet() {
    for (int c = 0; c < 256; ++c)
        if (IsBase64Char(static_cast<unsigned char>(c)) !=
            (kBase64Values[static_cast<size_t>(c)] != NotBase64))
            return false;
    return true;
}
static_assert(SameAlphabet());

// The "=" at the end of a text whose length is a non-zero multiple of four.
qsizetype Padding(const unsigned char* in, qsizetype size) {
    return in[size - 1] != '=' ? 0 : in[size - 2] != '=' ? 1 : 2;
}

} // namespace

bool ColumnDecoder::IsValidBase64(QByteArrayView text) {
    const qsizetype size = text.size();
    if (size % 4 != 0)
        return false;
    if (size == 0)
        return true;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype end = size - Padding(in, size);
    std::uint8_t valid = 1;
    for (qsizetype i = 0; i < end; ++i)
        valid &= static_cast<std::uint8_t>(IsBase64Char(in[i]));
    return valid != 0;
}

bool ColumnDecoder::DecodeBase64(QByteArrayView text, QByteArray& out) {
    const qsizetype size = text.size();
    if (size % 4 != 0 || size == 0) {
        out.clear();
        return size == 0;
    }
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const qsizetype padding = Padding(in, size);
    // Resizing keeps the buffer of an `out` reused from column to column. A fresh one is made to
    // the size: resizing a smaller array would round its capacity up, and a loaded column is
    // kept as it is made.
    const qsizetype decodedSize = size / 4 * 3 - padding;
    if (out.isDetached() && out.capacity() >= decodedSize)
        out.resize(decodedSize);
    else
        out = QByteArray(decodedSize, Qt::Uninitialized);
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

bool InflateBudget::Take(std::int64_t bytes) {
    if (used_.fetch_add(bytes, std::memory_order_relaxed) + bytes <= total_)
        return true;
    MarkSpent();
    return false;
}

std::optional<QByteArrayView> ColumnDecoder::Inflated(QByteArrayView source, qsizetype maxSize) {
    if (budget_.Spent())
        return std::nullopt;
    // Capped by the whole budget rather than what is left of it, so that a column's fate does
    // not depend on the order the columns are read in.
    const std::int64_t cap = std::min<std::int64_t>(maxSize, budget_.Total());
    const std::optional<qsizetype> size = inflater_.Inflate(source, content_, cap);
    if (!size) {
        if (cap < maxSize && inflater_.LastWentBeyondLimit())
            budget_.MarkSpent();
        return std::nullopt;
    }
    if (!budget_.Take(*size))
        return std::nullopt;
    return QByteArrayView(content_.constData(), *size);
}
