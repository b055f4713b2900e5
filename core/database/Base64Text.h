#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The task database's binary columns as Base64: standard alphabet, "=" padding, no line breaks.
namespace Base64Text {

// The length of the text for `byteCount` bytes.
constexpr qsizetype EncodedSize(qsizetype byteCount) {
    return (byteCount + 2) / 3 * 4;
}

// Writes the text of `bytes` to `out`, which has room for EncodedSize(bytes.size()) characters.
void Encode(QByteArrayView bytes, char* out);

// The bytes of a text in that form; false (and `out` empty) for anything else.
bool Decode(QByteArrayView text, QByteArray& out);
// For a text Decode refuses: the bytes of its longest start made of Base64 characters, so of
// everything before the first fault (a last group of two or three characters gives one or two
// bytes). Empty when the text starts with its fault.
QByteArray DecodeSoundStart(QByteArrayView text);
// Whether Decode would take the text; the empty text counts as valid.
bool IsValid(QByteArrayView text);

// Whether a text Decode takes is the one Encode gives for its bytes. Only the last
// character before the padding can differ: the bits it holds beyond the bytes may be set. A
// cheap look at that character, for the rare file whose writer left them set.
bool IsCanonical(QByteArrayView validText);

} // namespace Base64Text
