#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <zlib.h>

#include <optional>

// Turns the stored columns of many rows into their content, reusing its buffers and zlib state:
// a load decodes tens of thousands of small columns, and a fresh buffer and zlib state for each
// cost more than the decoding itself.
class ColumnDecoder {
public:
    ColumnDecoder();
    ~ColumnDecoder();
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

private:
    z_stream stream_{};
    bool ready_ = false;
    QByteArray compressed_;
    QByteArray content_;
};
