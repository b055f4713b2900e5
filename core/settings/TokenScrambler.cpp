/*
 * Turns a token into filler-wrapped hex and back. Each UTF-8 byte is XORed with the high byte of a
 * 16-bit register, and the register then advances from the scrambled byte, so reading back replays
 * the same register sequence from the stored bytes.
 */
#include "core/settings/TokenScrambler.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringDecoder>

namespace {

std::uint16_t Advance(std::uint16_t reg, std::uint8_t scrambled, const ScrambleKey& key) {
    // Computed in 32 bits and cut to the low 16 bits.
    const std::uint32_t next = (static_cast<std::uint32_t>(reg) + scrambled) * key.multiplier + key.addend;
    return static_cast<std::uint16_t>(next & 0xFFFFu);
}

QChar Filler() {
    return QChar(static_cast<char16_t>(33 + QRandomGenerator::global()->bounded(30)));
}

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

QString ScrambleToHex(const QString& text, std::uint16_t seed, const ScrambleKey& key) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QString hex;
    hex.reserve(bytes.size() * 2);
    std::uint16_t reg = seed;
    for (const char c : bytes) {
        // Example with the default key: the first byte meets the seed's high byte 0x6B, so "A"
        // (0x41) becomes 0x2A and is written "2A".
        const auto s = static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ (reg >> 8));
        hex += QLatin1Char(Digits[s >> 4]);
        hex += QLatin1Char(Digits[s & 0x0F]);
        reg = Advance(reg, s, key);
    }
    return hex;
}

QString UnscrambleHex(const QString& hex, std::uint16_t seed, const ScrambleKey& key) {
    const QString upper = hex.toUpper();
    QByteArray plain;
    plain.reserve(upper.size() / 2);
    std::uint16_t reg = seed;
    for (qsizetype i = 0; i + 1 < upper.size(); i += 2) {
        const int high = HexDigit(upper.at(i));
        const int low = HexDigit(upper.at(i + 1));
        // Any character outside 0-9 and A-F after upper-casing gives the empty text.
        if (high < 0 || low < 0)
            return {};
        const auto s = static_cast<std::uint8_t>(high * 16 + low);
        plain.append(static_cast<char>(s ^ (reg >> 8)));
        reg = Advance(reg, s, key);
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(plain);
    return decoder.hasError() ? QString() : text;
}

QString ScrambleString(const QString& text, const ScrambleKey& key) {
    if (text.isEmpty())
        return {};
    QString stored;
    stored += Filler();
    stored += Filler();
    stored += ScrambleToHex(text, key.seed, key);
    stored += Filler();
    return stored;
}

QString UnscrambleString(const QString& stored, const ScrambleKey& key) {
    if (stored.size() <= 3)
        return {};
    // Drops the two leading fillers and the one trailing filler; for example a stored "!!2A#"
    // leaves "2A".
    return UnscrambleHex(stored.mid(2, stored.size() - 3), key.seed, key);
}
