#pragma once

#include <QByteArray>

#include <cstdint>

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
