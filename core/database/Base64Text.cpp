#include "core/database/Base64Text.h"

#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12 bits, so a save writes three bytes with two lookups: the
// columns of a ten-year database are some 12 MB.
constexpr std::array<char, 8192> MakePairs() {
    std::array<char, 8192> pairs{};
    for (int bits = 0; bits < 4096; ++bits) {
        pairs[static_cast<size_t>(bits) * 2] = kAlphabet[bits >> 6];
        pairs[static_cast<size_t>(bits) * 2 + 1] = kAlphabet[bits & 63];
    }
    return pairs;
}

constexpr std::array<char, 8192> kPairs = MakePairs();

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

// The value of a character of a valid text.
int ValueOf(char c) {
    return kBase64Values[static_cast<unsigned char>(c)];
}

} // namespace

namespace Base64Text {

void Encode(QByteArrayView bytes, char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto writePairs = [&out](std::uint32_t bits) {
        std::memcpy(out, &kPairs[(bits >> 12) * 2], 2);
        std::memcpy(out + 2, &kPairs[(bits & 0xFFF) * 2], 2);
        out += 4;
    };
    qsizetype i = 0;
    // Six bytes from one load of eight while eight are there.
    for (; i + 8 <= bytes.size(); i += 6) {
        const auto word = qFromBigEndian<quint64>(in + i);
        writePairs(static_cast<std::uint32_t>(word >> 40));
        writePairs(static_cast<std::uint32_t>(word >> 16) & 0xFFFFFF);
    }
    const qsizetype whole = bytes.size() / 3 * 3;
    for (; i < whole; i += 3)
        writePairs((std::uint32_t{in[i]} << 16) | (std::uint32_t{in[i + 1]} << 8) | in[i + 2]);
    const qsizetype left = bytes.size() - whole;
    if (left == 0)
        return;
    const std::uint32_t bits =
        (std::uint32_t{in[whole]} << 16) | (left == 2 ? std::uint32_t{in[whole + 1]} << 8 : 0);
    out[0] = kAlphabet[bits >> 18];
    out[1] = kAlphabet[(bits >> 12) & 63];
    out[2] = left == 2 ? kAlphabet[(bits >> 6) & 63] : '=';
    out[3] = '=';
}

bool IsCanonical(QByteArrayView validText) {
    const qsizetype size = validText.size();
    if (size == 0 || validText[size - 1] != '=')
        return true;
    // "xx==" keeps 4 bits of its second character unused, "xxx=" 2 bits of its third.
    if (validText[size - 2] == '=')
        return (ValueOf(validText[size - 3]) & 0xF) == 0;
    return (ValueOf(validText[size - 2]) & 0x3) == 0;
}

bool IsValid(QByteArrayView text) {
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

QByteArray DecodeSoundStart(QByteArrayView text) {
    qsizetype sound = 0;
    while (sound < text.size() && IsBase64Char(static_cast<unsigned char>(text[sound])))
        ++sound;
    // A lone character of a last group holds less than a byte.
    if (sound % 4 == 1)
        --sound;
    QByteArray padded = text.first(sound).toByteArray();
    padded.append((4 - sound % 4) % 4, '=');
    QByteArray out;
    Decode(padded, out);
    return out;
}

bool Decode(QByteArrayView text, QByteArray& out) {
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

} // namespace Base64Text
