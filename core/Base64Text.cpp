#include "core/Base64Text.h"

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

int ValueOf(char c) {
    const char* at = std::strchr(kAlphabet, c);
    return at != nullptr && c != '\0' ? static_cast<int>(at - kAlphabet) : 0;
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

} // namespace Base64Text
