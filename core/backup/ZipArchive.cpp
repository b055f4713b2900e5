/*
 * Builds zip archives in memory from files or byte arrays, and reads archives from outside one
 * entry at a time. ZipArchiveBytes opens a libzip archive over an empty memory buffer, adds each
 * entry through AddEntry, closes the archive and copies the buffer out with ArchiveBytes;
 * WriteZipArchive hands those bytes to AtomicFile. ZipReader::Open checks every entry name once
 * and keeps the list, whose positions are the libzip indexes StreamEntry uses later. ReadEntry and
 * ExtractEntry are both StreamEntry, with a sink that either collects the bytes or appends them to
 * an AtomicFile.
 */
#include "core/backup/ZipArchive.h"

#include "lang/AtomicFile.h"

#include <QFile>

#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

void SetError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

QString ArchiveError(zip_t* archive) {
    return QString::fromUtf8(zip_strerror(archive));
}

// Turns the bare code that zip_open reports, when there is no archive to ask, into libzip's text
// for it.
QString CodeError(int code) {
    zip_error_t zipError;
    zip_error_init_with_code(&zipError, code);
    QString text = QString::fromUtf8(zip_error_strerror(&zipError));
    zip_error_fini(&zipError);
    return text;
}

// Adds one entry; the source belongs to the archive once it is added.
bool AddEntry(zip_t* archive, const ZipEntrySource& entry, QString* error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* source = nullptr;
    if (!entry.sourcePath.isEmpty()) {
        const QByteArray path = QFile::encodeName(entry.sourcePath);
        source = zip_source_file_create(path.constData(), 0, -1, &zipError);
    } else {
        // The bytes stay alive in the caller's list until the archive is closed.
        source = zip_source_buffer_create(entry.data.constData(),
                                          static_cast<zip_uint64_t>(entry.data.size()), 0, &zipError);
    }
    if (!source) {
        SetError(error, QString::fromUtf8(zip_error_strerror(&zipError)));
        zip_error_fini(&zipError);
        return false;
    }
    zip_error_fini(&zipError);
    const QByteArray name = entry.name.toUtf8();
    // When zip_file_add fails, the archive has not taken the source, so it is freed here; once the
    // add succeeds it must not be freed.
    const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        SetError(error, ArchiveError(archive));
        return false;
    }
    // On failure the entry stays in the archive; the caller then discards the whole archive, which
    // also releases this source.
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0) {
        SetError(error, ArchiveError(archive));
        return false;
    }
    return true;
}

// The archive as built in memory, or empty (with the reason) when it could not be closed.
QByteArray ArchiveBytes(zip_source_t* buffer, QString* error) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The buffer's size is only known after zip_close has written the archive into it, and the
    // source must be opened before it can be read.
    if (zip_source_stat(buffer, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        zip_source_open(buffer) != 0) {
        SetError(error, QString::fromUtf8(zip_error_strerror(zip_source_error(buffer))));
        return {};
    }
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    // A single read for the whole size: a short count means the copy is incomplete, and nothing is
    // returned rather than a cut archive.
    const zip_int64_t got = zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
        SetError(error, u"cannot read the archive back"_s);
        return {};
    }
    return bytes;
}

} // namespace

QByteArray ZipArchiveBytes(const QList<ZipEntrySource>& entries, QString* error) {
    if (entries.isEmpty()) {
        // libzip writes nothing for an archive closed without entries.
        SetError(error, u"nothing to archive"_s);
        return {};
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    // ZIP_TRUNCATE starts an empty archive over the empty buffer. On success the archive owns the
    // buffer; on failure the buffer is still ours and is freed below.
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &zipError) : nullptr;
    if (!archive) {
        SetError(error, QString::fromUtf8(zip_error_strerror(&zipError)));
        zip_error_fini(&zipError);
        if (buffer)
            zip_source_free(buffer);
        return {};
    }
    zip_error_fini(&zipError);
    // The buffer outlives the archive: its bytes are read after closing.
    zip_source_keep(buffer);
    for (const ZipEntrySource& entry : entries) {
        if (!AddEntry(archive, entry, error)) {
            // Discarding drops the archive's reference to the buffer, and the free then drops the
            // one kept above, so both are released on every path.
            zip_discard(archive);
            zip_source_free(buffer);
            return {};
        }
    }
    // libzip reads and compresses the sources at zip_close, so a source file that cannot be read
    // shows up here. A failed close leaves the archive open, so it is discarded.
    if (zip_close(archive) != 0) {
        SetError(error, ArchiveError(archive));
        zip_discard(archive);
        zip_source_free(buffer);
        return {};
    }
    // ArchiveBytes is empty on failure; this free drops the last reference to the buffer either
    // way.
    QByteArray bytes = ArchiveBytes(buffer, error);
    zip_source_free(buffer);
    return bytes;
}

bool WriteZipArchive(const QString& target, const QList<ZipEntrySource>& entries, QString* error) {
    if (target.trimmed().isEmpty() || entries.isEmpty()) {
        // An empty backup is no backup.
        SetError(error, u"nothing to archive"_s);
        return false;
    }
    // Left by earlier versions, which built the archive under this name.
    QFile::remove(target + u".tmp"_s);
    // Built in memory and written like every other file, so a full disk can never leave a cut
    // archive in place of a good one.
    const QByteArray bytes = ZipArchiveBytes(entries, error);
    if (bytes.isEmpty())
        return false;
    const FileWriteResult written = AtomicFile::Write(target, bytes);
    if (!written)
        SetError(error, written.reason);
    return written.ok;
}

ZipReader::~ZipReader() {
    Close();
}

void ZipReader::Close() {
    // names_ is cleared so that EntryNames and Contains agree with IsOpen after a close.
    if (archive_)
        zip_discard(archive_);
    archive_ = nullptr;
    names_.clear();
}

// For example, "a/../b" is refused by the part check and "\\server" by the backslash, while
// "a/./b" is accepted.
bool ZipReader::IsSafeEntryName(const QString& name) {
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\'))
        return false;
    // Only the second character is checked, so "C:x" is refused and "ab:c" passes.
    if (name.size() >= 2 && name.at(1) == u':')
        return false; // a drive letter
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    const QStringList parts = name.split(u'/');
    for (const QString& part : parts) {
        if (part == u".."_s)
            return false;
    }
    return true;
}

bool ZipReader::Open(const QString& path, QString* error) {
    Close();
    int code = 0;
    // ZIP_CHECKCONS has libzip check the archive's consistency on open. Without an archive, the
    // failure comes back only as a code.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        SetError(error, CodeError(code));
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > MaxEntries) {
        zip_discard(archive);
        SetError(error, u"too many entries"_s);
        return false;
    }
    QStringList names;
    for (zip_int64_t i = 0; i < count; ++i) {
        // A name libzip cannot give comes out null and becomes empty, which IsSafeEntryName
        // refuses, so one bad entry refuses the whole archive.
        const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        // Duplicates are refused so that a name's position in names_ is its only libzip index;
        // otherwise StreamEntry would always read the first of two entries with the same name.
        if (!IsSafeEntryName(name) || names.contains(name)) {
            zip_discard(archive);
            SetError(error, u"unsafe entry name: "_s + name);
            return false;
        }
        names.append(name);
    }
    // Only an archive that passed every check is kept; the Close at the start has already dropped
    // any earlier one.
    archive_ = archive;
    names_ = names;
    return true;
}

template <typename Sink>
bool ZipReader::StreamEntry(const QString& name, std::int64_t maxSize, QString* error, Sink&& sink) {
    // names_ was filled in index order, so this position is the libzip index.
    const qsizetype position = names_.indexOf(name);
    if (!archive_ || position < 0) {
        SetError(error, u"no such entry: "_s + name);
        return false;
    }
    const auto index = static_cast<zip_uint64_t>(position);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The declared size is refused before anything is inflated: with maxSize 100, a declared 150
    // fails here.
    if (zip_stat_index(archive_, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > static_cast<zip_uint64_t>(maxSize)) {
        SetError(error, u"entry too large: "_s + name);
        return false;
    }
    zip_file_t* file = zip_fopen_index(archive_, index, 0);
    if (!file) {
        SetError(error, ArchiveError(archive_));
        return false;
    }
    // The declared size may lie: the bytes actually read are counted too.
    std::int64_t total = 0;
    // Reading 64 KiB at a time means the entry never has to be held whole.
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            SetError(error, QString::fromUtf8(zip_error_strerror(zip_file_get_error(file))));
            ok = false;
            break;
        }
        if (got == 0)
            break;
        total += got;
        // This check runs before the sink, so the sink never receives more than maxSize bytes.
        // With maxSize 100, a declared 50 and 150 real bytes in one chunk, nothing reaches the
        // sink.
        if (total > maxSize) {
            SetError(error, u"entry too large: "_s + name);
            ok = false;
            break;
        }
        if (!sink(buffer, got)) {
            SetError(error, u"cannot write "_s + name);
            ok = false;
            break;
        }
    }
    // Reached on every path once the entry was opened.
    zip_fclose(file);
    return ok;
}

bool ZipReader::ReadEntry(const QString& name, QByteArray& data, QString* error, std::int64_t maxSize) {
    QByteArray bytes;
    const bool ok = StreamEntry(name, maxSize, error, [&bytes](const char* chunk, zip_int64_t size) {
        bytes.append(chunk, static_cast<qsizetype>(size));
        return true;
    });
    // On any failure data is left empty rather than holding part of the entry.
    data = ok ? bytes : QByteArray();
    return ok;
}

bool ZipReader::ExtractEntry(const QString& name, const QString& targetPath, QString* error,
                             std::int64_t maxSize) {
    // Appended bytes stay apart from targetPath until Commit.
    AtomicFile file(targetPath);
    const bool ok = StreamEntry(name, maxSize, error, [&file](const char* chunk, zip_int64_t size) {
        return file.Append(QByteArrayView(chunk, static_cast<qsizetype>(size)));
    });
    if (!ok) {
        // A refused write says why better than "cannot write".
        if (!file.FailureReason().isEmpty())
            SetError(error, file.FailureReason());
        // Discarding leaves targetPath as it was before the call.
        file.Discard();
        return false;
    }
    const FileWriteResult written = file.Commit();
    if (!written)
        SetError(error, written.reason);
    return written.ok;
}
