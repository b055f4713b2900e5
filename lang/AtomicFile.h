#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How a file write ended: ok, or why not in the system's words ("No space left on device",
// "Permission denied").
struct FileWriteResult {
    bool ok = false;
    QString reason;

    static FileWriteResult Success() { return {true, {}}; }
    static FileWriteResult Failure(const QString& why) { return {false, why}; }
    explicit operator bool() const { return ok; }
};

// The one way files are written here: the bytes go to a new temporary file beside the target,
// readable by its owner only (0600); only when every byte is on disk does it replace the target,
// in one rename. Any failure (a short write on a full disk, a failed flush, a refused rename)
// leaves the previous file byte for byte as it was and removes the temporary file.
//
//     AtomicFile file(path);
//     file.Append(part1);
//     file.Append(part2);
//     const FileWriteResult result = file.Commit();
//
// A file that is neither committed nor discarded is discarded by the destructor.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False once any step failed; later calls do nothing and Commit answers the first failure.
    bool Append(QByteArrayView bytes);
    FileWriteResult Commit();
    void Discard();
    // Why the write failed so far; empty while all is well.
    QString FailureReason() const { return failure_.reason; }

    // The whole file in one call.
    static FileWriteResult Write(const QString& path, QByteArrayView bytes);
    // A copy of `source` written as above.
    static FileWriteResult Copy(const QString& source, const QString& target);

private:
    bool Open();
    bool Fail(const QString& why);
    bool FailWithErrno(int error);
    void RemoveTemporary();

    QString target_;
    QByteArray temporary_; // encoded name, empty until opened
    int descriptor_ = -1;
    bool opened_ = false;
    bool finished_ = false;
    FileWriteResult failure_{true, {}};
};
