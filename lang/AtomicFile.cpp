#include "lang/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString ErrnoText(int error) {
    return QString::fromStdString(std::generic_category().message(error));
}

// The part mkstemp fills in.
constexpr char kTemporarySuffix[] = ".tmp-XXXXXX";
constexpr qsizetype kTemporaryLetters = 6;

// The process's umask, read without changing it (umask(2) can only be read by setting it, which
// would race with other threads creating files).
mode_t CurrentUmask() {
    QFile status(u"/proc/self/status"_s);
    // A /proc file reports no size, so it is read whole rather than line by line up to its "end".
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    return 022;
}

// A document's mode: that of the file it replaces, else what a new file gets.
mode_t DocumentMode(const QByteArray& target) {
    struct stat existing {};
    if (::stat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    return 0666 & ~CurrentUmask();
}

// A replaced file at least this large is let go on a thread of its own (see Commit).
constexpr qint64 kLargeReplacedFile = qint64(1) * 1024 * 1024;

void CloseInBackground(int descriptor) {
    try {
        std::thread([descriptor] { ::close(descriptor); }).detach();
    } catch (const std::system_error&) {
        ::close(descriptor);
    }
}

// The target's name when `name` has the form of a temporary file beside it; empty otherwise.
QStringView TargetOfTemporaryName(const QString& name) {
    const qsizetype stem = name.size() - kTemporaryLetters - 5; // ".tmp-"
    if (stem < 1 || QStringView(name).mid(stem, 5) != u".tmp-")
        return {};
    for (const QChar c : QStringView(name).mid(stem + 5)) {
        if (c.unicode() > 0x7F || !c.isLetterOrNumber())
            return {};
    }
    return QStringView(name).left(stem);
}

} // namespace

AtomicFile::AtomicFile(const QString& path, FileAccess access) : access_(access) {
    target_ = ResolveTarget(path, &refusal_);
}

QString AtomicFile::ResolveTarget(const QString& path, QString* refusal) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat link {};
    // Not there yet, or not a link: the path is the target (a missing folder fails later).
    if (path.isEmpty() || ::lstat(encoded.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    const auto refuse = [&](const QString& why) {
        if (refusal)
            *refusal = why;
        return QString();
    };
    // The whole chain at once, so a link to a link is judged by where it finally leads.
    char* resolved = ::realpath(encoded.constData(), nullptr);
    if (!resolved) {
        const int error = errno;
        if (error == ENOENT)
            return refuse(u"symbolic link to a missing file"_s);
        return refuse(u"symbolic link cannot be followed: "_s + ErrnoText(error));
    }
    const QString target = QFile::decodeName(resolved);
    struct stat info {};
    const bool found = ::stat(resolved, &info) == 0;
    std::free(resolved);
    if (!found || !S_ISREG(info.st_mode))
        return refuse(u"symbolic link to something other than a regular file: "_s + target);
    if (info.st_uid != ::geteuid())
        return refuse(u"symbolic link to a file of another user: "_s + target);
    return target;
}

QStringList AtomicFile::RemoveLeftovers(const QString& folder,
                                        const std::function<bool(QStringView)>& isOwnName) {
    QStringList removed;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QStringView target = TargetOfTemporaryName(name);
        if (target.isEmpty() || !isOwnName || !isOwnName(target))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (::unlink(path.constData()) == 0)
            removed.append(name);
    }
    return removed;
}

AtomicFile::~AtomicFile() {
    Discard();
}

bool AtomicFile::Fail(const QString& why) {
    if (failure_.ok)
        failure_ = FileWriteResult::Failure(why);
    RemoveTemporary();
    return false;
}

bool AtomicFile::FailWithErrno(int error) {
    return Fail(ErrnoText(error));
}

void AtomicFile::RemoveTemporary() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(temporary_.constData());
        temporary_.clear();
    }
}

bool AtomicFile::Open() {
    if (opened_)
        return failure_.ok;
    opened_ = true;
    if (!refusal_.isEmpty())
        return Fail(refusal_);
    if (target_.trimmed().isEmpty())
        return Fail(u"no file name"_s);
    // Beside the target, so the final rename stays on one file system. mkstemp creates the
    // file with mode 0600.
    QByteArray name = QFile::encodeName(target_) + kTemporarySuffix;
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0)
        return FailWithErrno(errno);
    descriptor_ = descriptor;
    temporary_ = name;
    // mkstemp's mode is already 0600 on this system; a umask cannot widen it, but make sure.
    if (::fchmod(descriptor_, S_IRUSR | S_IWUSR) != 0)
        return FailWithErrno(errno);
    return true;
}

bool AtomicFile::Append(QByteArrayView bytes) {
    return AppendPieces(std::span(&bytes, 1));
}

bool AtomicFile::AppendPieces(std::span<const QByteArrayView> pieces) {
    if (finished_ || !Open())
        return false;
    std::vector<iovec> vectors;
    vectors.reserve(pieces.size());
    for (const QByteArrayView piece : pieces) {
        if (!piece.isEmpty())
            vectors.push_back({const_cast<char*>(piece.data()), static_cast<size_t>(piece.size())});
    }
    size_t first = 0;
    while (first < vectors.size()) {
        const int count = static_cast<int>(std::min<size_t>(vectors.size() - first, IOV_MAX));
        ssize_t written = ::writev(descriptor_, vectors.data() + first, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return FailWithErrno(errno);
        }
        // A write that takes nothing would loop for ever; it only happens on a full device.
        if (written == 0)
            return FailWithErrno(ENOSPC);
        while (written > 0) {
            iovec& vector = vectors[first];
            const size_t taken = std::min(static_cast<size_t>(written), vector.iov_len);
            vector.iov_base = static_cast<char*>(vector.iov_base) + taken;
            vector.iov_len -= taken;
            written -= static_cast<ssize_t>(taken);
            if (vector.iov_len == 0)
                ++first;
        }
    }
    return true;
}

// The file the rename will replace, opened, or -1. Dropping the last link of a file frees its
// blocks inside the call that drops it, here the rename; with online discard and no journal to
// defer it (the development machine's disk) that waits for the disk to discard every block, some
// 10 ms for a 15 MB file. Held open, the file is freed only when it is let go, after the folder's
// sync: the save does not wait for it, and its blocks are never discarded before the new entry
// is on disk.
int AtomicFile::HoldReplacedFile() const {
    const int descriptor =
        ::open(QFile::encodeName(target_).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

FileWriteResult AtomicFile::SyncFolderOf(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder this user may write but not read cannot be opened to sync it; the entry is made
    // and stays as durable as the system makes it on its own.
    if (descriptor < 0)
        return errno == EACCES ? FileWriteResult::Success() : FileWriteResult::Failure(ErrnoText(errno));
    bool synced = ::fsync(descriptor) == 0;
    const int error = errno;
    ::close(descriptor);
    // Some file systems cannot sync a folder at all.
    if (!synced && (error == EINVAL || error == EROFS || error == ENOTSUP))
        synced = true;
    return synced ? FileWriteResult::Success() : FileWriteResult::Failure(ErrnoText(error));
}

bool AtomicFile::SyncFolder() {
    const FileWriteResult synced = SyncFolderOf(target_);
    return synced.ok || Fail(synced.reason);
}

FileWriteResult AtomicFile::Commit() {
    if (finished_)
        return failure_.ok ? FileWriteResult::Failure(u"already finished"_s) : failure_;
    const bool opened = Open();
    finished_ = true;
    if (!opened)
        return failure_;
    // Some file systems report a full disk only when the data is flushed or the file closed.
    if (::fsync(descriptor_) != 0) {
        FailWithErrno(errno);
        return failure_;
    }
    if (access_ == FileAccess::Document &&
        ::fchmod(descriptor_, DocumentMode(QFile::encodeName(target_))) != 0) {
        FailWithErrno(errno);
        return failure_;
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) {
        FailWithErrno(errno);
        return failure_;
    }
    const int replaced = HoldReplacedFile();
    if (::rename(temporary_.constData(), QFile::encodeName(target_).constData()) != 0) {
        const int error = errno;
        if (replaced >= 0)
            ::close(replaced);
        FailWithErrno(error);
        return failure_;
    }
    temporary_.clear();
    const bool synced = SyncFolder();
    if (replaced >= 0) {
        struct stat info {};
        if (::fstat(replaced, &info) == 0 && info.st_nlink == 0 && info.st_size >= kLargeReplacedFile)
            CloseInBackground(replaced);
        else
            ::close(replaced);
    }
    return synced ? FileWriteResult::Success() : failure_;
}

void AtomicFile::Discard() {
    finished_ = true;
    RemoveTemporary();
}

FileWriteResult AtomicFile::Write(const QString& path, QByteArrayView bytes, FileAccess access) {
    AtomicFile file(path, access);
    file.Append(bytes);
    return file.Commit();
}

FileWriteResult AtomicFile::WriteBy(const QString& path,
                                    const std::function<QString(const QByteArray& temporaryName)>& write,
                                    FileAccess access) {
    AtomicFile file(path, access);
    if (!file.Open()) {
        file.Discard();
        return file.failure_;
    }
    // The descriptor stays open: the library truncates and fills the same file, so syncing
    // through it in Commit covers what the library wrote.
    const QString why = write(file.temporary_);
    if (!why.isEmpty()) {
        file.Fail(why);
        file.Discard();
        return file.failure_;
    }
    return file.Commit();
}

FileWriteResult AtomicFile::Copy(const QString& source, const QString& target) {
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return FileWriteResult::Failure(input.errorString());
    AtomicFile file(target);
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = input.read(buffer.data(), buffer.size());
        if (got < 0) {
            file.Discard();
            return FileWriteResult::Failure(input.errorString());
        }
        if (got == 0)
            break;
        if (!file.Append(QByteArrayView(buffer.constData(), got)))
            break;
    }
    return file.Commit();
}
