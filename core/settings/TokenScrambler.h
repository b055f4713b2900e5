#pragma once

#include <QString>

#include <cstdint>

// Hides the Trello token in the settings file from casual reading; it is no encryption. Used
// only where no secret service keeps the token.
//
// Stored form: two filler characters ("!" to ">"), the scrambled UTF-8 bytes as upper-case hex,
// one filler character.

// The three 16-bit constants of the scrambler. Values stored under one key cannot be read
// under another, so the defaults never change.
struct ScrambleKey {
    std::uint16_t seed = 0x6B2D;
    std::uint16_t multiplier = 0xA3C5;
    std::uint16_t addend = 0x1F57;
};

// The stored form of `text`; the empty text gives the empty text.
QString ScrambleString(const QString& text, const ScrambleKey& key = {});
// The text back; anything that cannot be read (too short, not hex, not UTF-8) gives the empty text.
QString UnscrambleString(const QString& stored, const ScrambleKey& key = {});

// The byte routines under them: each byte is XORed with the register's high byte, and the
// register then advances with the scrambled byte.
QString ScrambleToHex(const QString& text, std::uint16_t seed, const ScrambleKey& key = {});
// Pairs of hex digits in either case; a single digit left over at the end is ignored.
QString UnscrambleHex(const QString& hex, std::uint16_t seed, const ScrambleKey& key = {});
