#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct zip;

// Zip archives for backups, through libzip.

// One entry of an archive to write: the bytes of `sourcePath` when it is set, else `data`.
struct ZipEntrySource {
    QString name; // UTF-8 entry name, '/' between folders
    QString sourcePath;
    QByteArray data;
};

// The archive of the entries, in order and compressed with Deflate, built in memory. Empty (with
// the reason) on failure.
QByteArray ZipArchiveBytes(const QList<ZipEntrySource>& entries, QString* error = nullptr);

// Writes the entries, in order and compressed with Deflate, to `target` whole or not at all
// (AtomicFile), so a failure at any point leaves the previous archive as it was. The archive is
// readable by its owner only. False (with the reason) when nothing was written.
bool WriteZipArchive(const QString& target, const QList<ZipEntrySource>& entries, QString* error = nullptr);

// Reads an archive that came from outside (a backup the user picked). Opening refuses damaged
// archives, archives with too many entries and archives naming any entry outside its own
// folder ("../x", "/etc/x", "C:x", "a\b"), so no caller can be led to write there.
class ZipReader {
public:
    static constexpr std::int64_t DefaultMaxEntrySize = std::int64_t{1024} * 1024 * 1024;
    static constexpr std::int64_t MaxEntries = 10000;

    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool Open(const QString& path, QString* error = nullptr);
    void Close();
    bool IsOpen() const { return archive_ != nullptr; }

    // Entry names in archive order.
    QStringList EntryNames() const { return names_; }
    bool Contains(const QString& name) const { return names_.contains(name); }

    // The whole entry; refused when it holds more than `maxSize` bytes (declared or actual).
    bool ReadEntry(const QString& name, QByteArray& data, QString* error = nullptr,
                   std::int64_t maxSize = DefaultMaxEntrySize);
    // Streams the entry into `targetPath` (owner-only, replaced only when the entry was read
    // whole and intact); the same size limit.
    bool ExtractEntry(const QString& name, const QString& targetPath, QString* error = nullptr,
                      std::int64_t maxSize = DefaultMaxEntrySize);

    // True when the name stays inside the folder an archive is unpacked into.
    static bool IsSafeEntryName(const QString& name);

private:
    template <typename Sink>
    bool StreamEntry(const QString& name, std::int64_t maxSize, QString* error, Sink&& sink);

    zip* archive_ = nullptr;
    QStringList names_;
};
