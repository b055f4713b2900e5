#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <memory>
#include <optional>

struct z_stream_s;

// zlib streams (two-byte header, Adler-32 trailer) for the database and backups.
// NOTE the sense of the result: true means FAILURE, false means success. Neither throws.

// Decompressing more than this is refused, so a small damaged or hostile file cannot fill memory.
inline constexpr std::int64_t MaxDecompressedSize = std::int64_t{256} * 1024 * 1024;

// Replaces `destination` with the compressed `source` (default level). On failure the destination
// holds what was written so far.
bool CompressStream(const QByteArray& source, QByteArray& destination);

// Replaces `destination` with the decompressed `source`. Failure (true) for an empty, damaged or
// truncated source, for bytes after the end of the stream, and for content beyond `maxSize` bytes;
// the destination is then empty.
bool DecompressStream(const QByteArray& source, QByteArray& destination,
                      std::int64_t maxSize = MaxDecompressedSize);

// Inflates stream after stream with one zlib state: a fresh state for each of many small streams
// costs more than the inflating itself.
class StreamInflater {
public:
    StreamInflater();
    ~StreamInflater();
    StreamInflater(const StreamInflater&) = delete;
    StreamInflater& operator=(const StreamInflater&) = delete;

    // Inflates `source` into the start of `buffer` and answers the content's size. The buffer
    // grows as needed and never shrinks, so one kept from call to call is reused; its bytes past
    // the content are unspecified. Nothing for an empty, damaged or truncated source, bytes after
    // the end of the stream, or content beyond `maxSize` bytes.
    std::optional<qsizetype> Inflate(QByteArrayView source, QByteArray& buffer, std::int64_t maxSize);
    // Whether the last Inflate failed only because the content went beyond `maxSize`.
    bool LastWentBeyondLimit() const { return beyondLimit_; }
    // After the last Inflate failed on damaged, truncated or trailing data: how many bytes at the
    // start of its buffer inflated before the fault (a checksum that does not match leaves the
    // whole content there). 0 after a success or any other failure.
    qsizetype LastDamagedContentSize() const { return damagedContent_; }

private:
    std::unique_ptr<z_stream_s> stream_;
    bool ready_ = false;
    bool beyondLimit_ = false;
    qsizetype damagedContent_ = 0;
};
