#include "lang/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString ErrnoText(int error) {
    return QString::fromStdString(std::generic_category().message(error));
}

} // namespace

AtomicFile::AtomicFile(const QString& path) : target_(path) {
    // A link is followed, so the file it names is replaced rather than the link itself.
    const QFileInfo info(path);
    if (info.isSymLink())
        target_ = info.symLinkTarget();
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
    if (target_.trimmed().isEmpty())
        return Fail(u"no file name"_s);
    // Beside the target, so the final rename stays on one file system. mkstemp creates the
    // file with mode 0600.
    QByteArray name = QFile::encodeName(target_) + ".tmp-XXXXXX";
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
    if (finished_ || !Open())
        return false;
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor_, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return FailWithErrno(errno);
        }
        // A write that takes nothing would loop for ever; it only happens on a full device.
        if (written == 0)
            return FailWithErrno(ENOSPC);
        data += written;
        left -= written;
    }
    return true;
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
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) {
        FailWithErrno(errno);
        return failure_;
    }
    if (::rename(temporary_.constData(), QFile::encodeName(target_).constData()) != 0) {
        FailWithErrno(errno);
        return failure_;
    }
    temporary_.clear();
    return FileWriteResult::Success();
}

void AtomicFile::Discard() {
    finished_ = true;
    RemoveTemporary();
}

FileWriteResult AtomicFile::Write(const QString& path, QByteArrayView bytes) {
    AtomicFile file(path);
    file.Append(bytes);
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
