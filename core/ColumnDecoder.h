#pragma once

#include "core/StreamCompression.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Turns the stored columns of many rows into their content, reusing its buffers and zlib state:
// a load decodes tens of thousands of small columns, and a fresh buffer and zlib state for each
// cost more than the decoding itself. Also the one Base64 reader of the task database.
class ColumnDecoder {
public:
    ColumnDecoder() = default;
    ColumnDecoder(const ColumnDecoder&) = delete;
    ColumnDecoder& operator=(const ColumnDecoder&) = delete;

    // The decompressed content of a Base64 column. The view stays valid until the next call.
    // Empty for an empty, damaged or truncated column, bytes after the end of the stream, or
    // content beyond `maxSize` bytes.
    std::optional<QByteArrayView> Decompressed(QByteArrayView base64, qsizetype maxSize);
    // The same for a zlib stream as it is.
    std::optional<QByteArrayView> Inflated(QByteArrayView stream, qsizetype maxSize);

    // Standard alphabet, "=" padding, no line breaks; false (and `out` empty) for anything else.
    static bool DecodeBase64(QByteArrayView text, QByteArray& out);
    // Whether DecodeBase64 would take the text; the empty text counts as valid.
    static bool IsValidBase64(QByteArrayView text);

private:
    StreamInflater inflater_;
    QByteArray compressed_;
    QByteArray content_;
};
