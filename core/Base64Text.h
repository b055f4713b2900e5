#pragma once

#include <QByteArrayView>

// Writing the task database's binary columns as Base64: standard alphabet, "=" padding, no line
// breaks (ColumnDecoder reads them).
namespace Base64Text {

// The length of the text for `byteCount` bytes.
constexpr qsizetype EncodedSize(qsizetype byteCount) {
    return (byteCount + 2) / 3 * 4;
}

// Writes the text of `bytes` to `out`, which has room for EncodedSize(bytes.size()) characters.
void Encode(QByteArrayView bytes, char* out);

// Whether a text ColumnDecoder takes is the one Encode gives for its bytes. Only the last
// character before the padding can differ: the bits it holds beyond the bytes may be set. A
// cheap look at that character, for the rare file whose writer left them set.
bool IsCanonical(QByteArrayView validText);

} // namespace Base64Text
