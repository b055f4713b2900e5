/*
 * Keeps an append-only journal of task-row changes next to the database file, replayed on top of
 * that file's table at load. The journal is a header naming the base by its size and CRC (or, in
 * the earlier layout, by device, inode, size and modification time), then records of a
 * little-endian u32 payload length, a u32 CRC and the payload. Writers build records with Change
 * or Deletion, encode them, and pass the sound length from the previous read or append to
 * AppendTaskJournal. Readers call ReadTaskJournal with the base's identity, then ApplyTaskJournal
 * on the loaded table.
 */
#include "core/database/TaskJournal.h"
#include "core/database/StaleTaskJournal.h"

#include "core/database/TaskTable.h"
#include "lang/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Both magics are eight bytes, which NamesBase relies on when it slices the fields after
// kMagic.size() for either layout.
constexpr QByteArrayView kMagic("ZBJRNL02");
constexpr qsizetype kFieldBytes = 8 + 4;
// Magic, then a u64 base size and u32 base CRC, then a u32 CRC of those twelve field bytes: 24
// bytes in all.
constexpr qsizetype kHeaderBytes = 8 + kFieldBytes + 4;
// The earlier header: the file by its place and times.
constexpr QByteArrayView kEarlierMagic("ZBJRNL01");
// Device, inode, size and modification time as four u64s, so the earlier header is 8 + 32 + 4 = 44
// bytes.
constexpr qsizetype kEarlierFieldBytes = 4 * 8;
constexpr qsizetype kEarlierHeaderBytes = 8 + kEarlierFieldBytes + 4;
// The u32 payload length followed by the u32 payload CRC.
constexpr qsizetype kRecordPrefixBytes = 8;
// A record holds one row's columns; each column is bounded by the database's own reader.
constexpr quint32 kMaxPayloadBytes = 512u * 1024 * 1024;

// Feeding crc32 in parts gives the same value as one call over all the bytes, since each call
// continues from the previous CRC.
quint32 Crc(QByteArrayView bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; rows are far below that, but stay correct above it.
    qsizetype done = 0;
    while (done < bytes.size()) {
        // Each part is capped at 1 GiB, so a 3 GiB view would take three calls.
        const auto part = static_cast<uInt>(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done), part);
        done += part;
    }
    return static_cast<quint32>(crc);
}

// Little-endian, lowest byte first, as Reader::U expects.
void PutU32(QByteArray& out, quint32 value) {
    for (int n = 0; n < 4; ++n)
        out.append(static_cast<char>((value >> (8 * n)) & 0xFF));
}

void PutU64(QByteArray& out, std::uint64_t value) {
    for (int n = 0; n < 8; ++n)
        out.append(static_cast<char>((value >> (8 * n)) & 0xFF));
}

// Reads forward through bytes; any read past the end fails and stays failed.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    qsizetype Left() const { return bytes_.size() - at_; }
    // Assembles `width` bytes little-endian; once a read has failed every later read returns 0, so
    // callers may chain reads and check Ok() once.
    std::uint64_t U(int width) {
        if (!ok_ || Left() < width) {
            ok_ = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int n = 0; n < width; ++n)
            value |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ + n])} << (8 * n);
        at_ += width;
        return value;
    }
    // The view points into the caller's bytes and is only valid while they are.
    QByteArrayView Take(std::uint64_t length) {
        if (!ok_ || static_cast<std::uint64_t>(Left()) < length) {
            ok_ = false;
            return {};
        }
        const QByteArrayView part = bytes_.sliced(at_, static_cast<qsizetype>(length));
        at_ += static_cast<qsizetype>(length);
        return part;
    }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

// A payload is accepted only when it parses to the last byte with a known kind and a non-blank
// identifier.
std::optional<TaskJournalRecord> DecodePayload(QByteArrayView payload) {
    Reader in(payload);
    TaskJournalRecord record;
    const auto kind = in.U(1);
    if (kind != static_cast<std::uint8_t>(TaskJournalRecord::Kind::Row) &&
        kind != static_cast<std::uint8_t>(TaskJournalRecord::Kind::Deleted))
        return std::nullopt;
    record.kind = static_cast<TaskJournalRecord::Kind>(kind);
    record.taskUid = QString::fromUtf8(in.Take(in.U(4)));
    if (!in.Ok() || record.taskUid.trimmed().isEmpty())
        return std::nullopt;
    if (record.kind == TaskJournalRecord::Kind::Row) {
        const auto mask = in.U(1);
        // Rejects a mask with bits for columns that do not exist; were there six columns, any mask
        // of 64 or more fails.
        if (mask >= (1u << kTaskColumns.size()))
            return std::nullopt;
        for (const TaskColumn column : kTaskColumns) {
            if (mask & (1u << static_cast<unsigned>(column)))
                record.columns[static_cast<size_t>(column)] = in.Take(in.U(4)).toByteArray();
        }
    }
    // Trailing bytes also fail, so the length prefix and the parsed content must agree exactly.
    if (!in.Ok() || in.Left() != 0)
        return std::nullopt;
    return record;
}

// Loops over short writes and retries calls interrupted by a signal; any other error fills
// `reason` and stops.
bool WriteAll(int fd, QByteArrayView bytes, QString& reason) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            reason = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace

// A deletion carries only the identifier; its columns stay empty and are not encoded.
TaskJournalRecord TaskJournalRecord::Deletion(const QString& taskUid) {
    TaskJournalRecord record;
    record.kind = Kind::Deleted;
    record.taskUid = taskUid;
    return record;
}

// With no `before`, every column of `after` is recorded; otherwise only columns whose bytes
// differ, and nothing at all when none do.
std::optional<TaskJournalRecord> TaskJournalRecord::Change(const TaskRow* before, const TaskRow& after) {
    TaskJournalRecord record;
    record.taskUid = after.TaskUID();
    bool any = false;
    for (const TaskColumn column : kTaskColumns) {
        const QByteArray& now = after.Bytes(column);
        if (before && before->Bytes(column) == now)
            continue;
        record.columns[static_cast<size_t>(column)] = now;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return record;
}

QString TaskJournalPath(const QString& databasePath) {
    return databasePath + u".journal"_s;
}

QString StaleTaskJournalPath(const QString& databasePath) {
    return TaskJournalPath(databasePath) + u".stale"_s;
}

// Yields the plain stale path, then the same name with -2, -3 and so on, taking the first that is
// free.
QString FreeStaleTaskJournalPath(const QString& databasePath) {
    const QString first = StaleTaskJournalPath(databasePath);
    QString aside = first;
    // exists() follows links, so a dangling link reports false; the isSymLink check keeps such a
    // name from being picked too.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = first + u'-' + QString::number(n);
    return aside;
}

// Finds the stale journals FreeStaleTaskJournalPath can have made, in the database's folder,
// hidden and system entries included.
QStringList StaleTaskJournalPaths(const QString& databasePath) {
    const QFileInfo first(StaleTaskJournalPath(databasePath));
    // The escape makes the dots of the file name literal, and the anchored pattern accepts only
    // the exact name or the name with a dash and digits.
    const QString numbered = QRegularExpression::escape(first.fileName()) + u"(-[0-9]+)?"_s;
    const QRegularExpression name(QRegularExpression::anchoredPattern(numbered));
    QStringList paths;
    const QDir folder = first.absoluteDir();
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.match(entry).hasMatch())
            paths.append(folder.filePath(entry));
    }
    return paths;
}

QByteArray TaskJournalHeader(const FileContentId& base) {
    QByteArray fields;
    PutU64(fields, static_cast<std::uint64_t>(base.size));
    PutU32(fields, base.crc);
    QByteArray header = kMagic.toByteArray() + fields;
    // The checksum covers the fields only, not the magic.
    PutU32(header, Crc(fields));
    return header;
}

TaskJournalBase TaskJournalBase::OfFile(const QString& path) {
    return {FileContentId::OfFile(path), FileIdentity::Of(path)};
}

// Row records list present columns in kTaskColumns order with a one-byte mask of which are
// present; the caller concatenates encoded records and hands them to AppendTaskJournal.
QByteArray EncodeTaskJournalRecord(const TaskJournalRecord& record) {
    QByteArray payload;
    payload.append(static_cast<char>(record.kind));
    const QByteArray uid = record.taskUid.toUtf8();
    PutU32(payload, static_cast<quint32>(uid.size()));
    payload.append(uid);
    if (record.kind == TaskJournalRecord::Kind::Row) {
        unsigned mask = 0;
        for (const TaskColumn column : kTaskColumns)
            if (record.columns[static_cast<size_t>(column)])
                mask |= 1u << static_cast<unsigned>(column);
        payload.append(static_cast<char>(mask));
        for (const TaskColumn column : kTaskColumns) {
            if (const auto& bytes = record.columns[static_cast<size_t>(column)]) {
                PutU32(payload, static_cast<quint32>(bytes->size()));
                payload.append(*bytes);
            }
        }
    }
    QByteArray out;
    out.reserve(payload.size() + kRecordPrefixBytes);
    PutU32(out, static_cast<quint32>(payload.size()));
    PutU32(out, Crc(payload));
    out.append(payload);
    return out;
}

namespace {

// Whether a whole header names `base`; nothing when it is no header of this program's.
std::optional<bool> NamesBase(QByteArrayView header, const TaskJournalBase& base) {
    // The caller has already checked the header is complete and starts with one of the two magics.
    const bool earlier = header.startsWith(kEarlierMagic);
    const qsizetype fieldBytes = earlier ? kEarlierFieldBytes : kFieldBytes;
    const QByteArrayView fields = header.sliced(kMagic.size(), fieldBytes);
    Reader in(header.sliced(kMagic.size()));
    if (earlier) {
        FileIdentity named;
        named.exists = true;
        named.device = in.U(8);
        named.inode = in.U(8);
        named.size = static_cast<std::int64_t>(in.U(8));
        named.changedNs = static_cast<std::int64_t>(in.U(8));
        if (in.U(4) != Crc(fields))
            return std::nullopt;
        // An earlier-layout journal counts only for the very same file, unchanged since: same
        // device, inode, size and time.
        return named == base.file;
    }
    FileContentId named;
    named.known = true;
    named.size = static_cast<std::int64_t>(in.U(8));
    named.crc = static_cast<std::uint32_t>(in.U(4));
    if (in.U(4) != Crc(fields))
        return std::nullopt;
    // A base whose content could not be identified matches no journal, even one whose fields are
    // all zero.
    return base.content.known && named == base.content;
}

} // namespace

// Empty input returns the default content with no records.
TaskJournalContent ReadTaskJournal(QByteArrayView bytes, const TaskJournalBase& base) {
    TaskJournalContent content;
    if (bytes.isEmpty())
        return content;
    content.earlierLayout = bytes.startsWith(kEarlierMagic);
    const qsizetype headerBytes = content.earlierLayout ? kEarlierHeaderBytes : kHeaderBytes;
    // Too short for its layout, or no known magic, counts as unreadable, like a header whose CRC
    // fails.
    const std::optional<bool> named =
        bytes.size() < headerBytes || !(content.earlierLayout || bytes.startsWith(kMagic))
            ? std::nullopt
            : NamesBase(bytes.first(headerBytes), base);
    if (!named) {
        content.status = TaskJournalContent::Status::Unreadable;
        content.ignoredBytes = bytes.size();
        return content;
    }
    // A well-formed header that names some other base: the journal belongs to a different database
    // state and none of it is replayed.
    if (!*named) {
        content.status = TaskJournalContent::Status::Stale;
        content.ignoredBytes = bytes.size();
        return content;
    }
    content.status = TaskJournalContent::Status::Read;
    Reader in(bytes.sliced(headerBytes));
    qint64 sound = headerBytes;
    // Reading stops at the first record that is cut off, oversized, fails its CRC or does not
    // decode; everything from there on is left out and counted as ignored.
    while (in.Left() > 0) {
        const auto length = in.U(4);
        const auto crc = static_cast<quint32>(in.U(4));
        if (!in.Ok() || length > kMaxPayloadBytes)
            break;
        const QByteArrayView payload = in.Take(length);
        if (!in.Ok() || Crc(payload) != crc)
            break;
        std::optional<TaskJournalRecord> record = DecodePayload(payload);
        if (!record)
            break;
        content.records.append(*std::move(record));
        // soundBytes ends just after the last intact record, which is where AppendTaskJournal
        // continues and cuts off any torn tail.
        sound += kRecordPrefixBytes + static_cast<qint64>(length);
    }
    content.soundBytes = sound;
    content.ignoredBytes = bytes.size() - sound;
    return content;
}

// Records are applied in order, so a later record for the same task overrides columns of an
// earlier one and a deletion drops rows it created.
void ApplyTaskJournal(TaskTable& table, const QList<TaskJournalRecord>& records) {
    for (const TaskJournalRecord& record : records) {
        if (record.kind == TaskJournalRecord::Kind::Deleted) {
            table.DeleteRows(record.taskUid);
            continue;
        }
        // A record for an unknown task creates the row; only the columns it carries are set, the
        // rest stay as TaskRow's constructor leaves them.
        qsizetype position = table.FindRow(record.taskUid);
        if (position < 0)
            position = table.AppendRow(TaskRow(record.taskUid));
        TaskRow& row = table.RowAt(position);
        for (const TaskColumn column : kTaskColumns)
            if (const auto& bytes = record.columns[static_cast<size_t>(column)])
                row.SetBytes(column, *bytes);
    }
}

namespace {

TaskJournalFile FileOf(const struct stat& status) {
    return {true, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

} // namespace

// A negative or unusable descriptor yields the default, unknown file.
TaskJournalFile TaskJournalFile::OfDescriptor(int descriptor) {
    struct stat status {};
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0)
        return {};
    return FileOf(status);
}

// Returns the new sound length and the journal's device and inode, to be passed back on the next
// append so the file can be recognised.
TaskJournalAppend AppendTaskJournal(const QString& journalPath, const FileContentId& base, qint64 soundBytes,
                                    const TaskJournalFile& file, QByteArrayView records) {
    TaskJournalAppend outcome;
    const QByteArray name = QFile::encodeName(journalPath);
    // A sound length of zero or less means no valid journal is known: the file is truncated to
    // nothing and begins with a fresh header.
    const bool startAnew = soundBytes <= 0;
    const qint64 keep = startAnew ? 0 : soundBytes;
    // Never through a link someone left in its place.
    constexpr int kOpen = O_WRONLY | O_CLOEXEC | O_NOFOLLOW;
    int fd = ::open(name.constData(), kOpen);
    // Only a journal started anew is made here: made in place of one that went, it would hold
    // the records after those it lost.
    bool created = false;
    // When continuing an existing journal, a missing file is a failure rather than a fresh start.
    if (fd < 0 && errno == ENOENT && startAnew) {
        fd = ::open(name.constData(), kOpen | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
        created = fd >= 0;
    }
    if (fd < 0) {
        outcome.reason =
            errno == ENOENT ? u"the journal is gone"_s : QString::fromLocal8Bit(std::strerror(errno));
        return outcome;
    }
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0;
    // Each check sets its own reason; later steps run only while ok holds.
    if (ok && !S_ISREG(status.st_mode)) {
        outcome.reason = u"not a regular file"_s;
        ok = false;
    } else if (!ok) {
        outcome.reason = QString::fromLocal8Bit(std::strerror(errno));
    } else if (!startAnew && (!file.known || file != FileOf(status))) {
        // Renamed over from outside: its bytes are not those the records follow, and the journal
        // that held them is gone.
        outcome.reason = u"the journal was replaced"_s;
        ok = false;
    } else if (status.st_size < keep) {
        // Cut from outside: going on would fill the gap with zeros, which no start reads.
        outcome.reason = u"the journal is shorter than written"_s;
        ok = false;
    }
    QByteArray start;
    if (startAnew)
        start = TaskJournalHeader(base);
    // Truncating to the sound length drops any torn or ignored tail before the new records are
    // written after it.
    if (ok && (::ftruncate(fd, keep) != 0 || ::lseek(fd, keep, SEEK_SET) < 0)) {
        outcome.reason = QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    const bool opened = ok;
    // Header and records go out before the data sync, so success means all of them reached the
    // disk.
    ok = ok && WriteAll(fd, start, outcome.reason) && WriteAll(fd, records, outcome.reason);
    if (ok && ::fdatasync(fd) != 0) {
        outcome.reason = QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    // A new file's name is on the disk only once its folder is.
    if (ok && created) {
        const FileWriteResult synced = AtomicFile::SyncFolderOf(journalPath);
        if (!synced) {
            outcome.reason = synced.reason;
            ok = false;
        }
    }
    // Part of the records on the disk would be replayed without the rest: the journal goes back
    // to what it held, and one only begun (on a full disk, say) goes.
    if (!ok && opened && ::ftruncate(fd, keep) == 0 && keep == 0)
        ::unlink(name.constData());
    // A close error fails the append only if nothing failed before, so the first reason is kept.
    if (::close(fd) != 0 && ok) {
        outcome.reason = QString::fromLocal8Bit(std::strerror(errno));
        ok = false;
    }
    outcome.ok = ok;
    if (ok) {
        // For a new journal this is the header plus the records, e.g. 24 + 300 = 324 bytes.
        outcome.soundBytes = keep + start.size() + records.size();
        outcome.file = FileOf(status);
    }
    return outcome;
}

// At least 1 MiB, otherwise a quarter of the base: a 2 MiB base gives 1 MiB, a 40 MiB base gives
// 10 MiB.
qint64 TaskJournalFoldBytes(qint64 baseBytes) {
    constexpr qint64 floor = qint64{1} << 20;
    return std::max(floor, baseBytes / 4);
}
