#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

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
// readable by its owner only (0600, unless the access below says otherwise); only when every byte
// is on disk does it replace the target, in one rename, and the folder is synced so the new entry is on disk
// too. Any failure (a short write on a full disk, a failed flush, a refused rename) leaves the previous file
// byte for byte as it was and removes the temporary file. A folder that fails to sync after the rename is
// reported as well; the new file is then in place, but a power cut could still bring back the old one.
//
//     AtomicFile file(path);
//     file.Append(part1);
//     file.Append(part2);
//     const FileWriteResult result = file.Commit();
//
// A file that is neither committed nor discarded is discarded by the destructor.
//
// A target that is a symbolic link keeps its link: the file at the end of the chain is replaced
// in place, but only when it is a regular file of this user. A link that leads nowhere, to a
// folder, a device or a pipe, or to someone else's file is not followed; the write fails with
// the reason and creates nothing, so a stray link never makes the program create a file
// somewhere else.
// Who may read the file written: the program's own files stay private to their owner; a document
// the user exports (a report, a note as DOCX) is made as any program makes a file (0666 less the
// umask), and one that replaces an existing file keeps that file's permissions.
enum class FileAccess { OwnerOnly, Document };

class AtomicFile {
public:
    explicit AtomicFile(const QString& path, FileAccess access = FileAccess::OwnerOnly);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False once any step failed; later calls do nothing and Commit answers the first failure.
    bool Append(QByteArrayView bytes);
    // The pieces one after another, as one Append of their bytes would write them.
    bool AppendPieces(std::span<const QByteArrayView> pieces);
    FileWriteResult Commit();
    void Discard();
    // Why the write failed so far; empty while all is well.
    QString FailureReason() const { return failure_.reason; }

    // The whole file in one call.
    static FileWriteResult Write(const QString& path, QByteArrayView bytes,
                                 FileAccess access = FileAccess::OwnerOnly);
    // A copy of `source` written as above.
    static FileWriteResult Copy(const QString& source, const QString& target);
    // For a library that writes a file only by its name: `write` fills the temporary file it is
    // given (it exists and is empty) and answers why it failed, or nothing; the file then replaces
    // the target as above.
    static FileWriteResult WriteBy(const QString& path,
                                   const std::function<QString(const QByteArray& temporaryName)>& write,
                                   FileAccess access = FileAccess::OwnerOnly);

    // The file a write to `path` replaces: `path` itself, or the end of its chain of links when
    // that may be written (see above). Empty, with the reason, when the link is refused.
    static QString ResolveTarget(const QString& path, QString* refusal = nullptr);

    // Syncs the folder that holds `path`, so that an entry just made in it (a rename, a new file)
    // is on the disk too. A folder that may be written but not read, or a file system that cannot
    // sync a folder, counts as synced: the entry is then as durable as the system makes it.
    static FileWriteResult SyncFolderOf(const QString& path);

    // Removes the temporary files that writes interrupted by a crash or a kill left in
    // `folder` ("<name>.tmp-" and six letters or digits; regular files of this user only) and
    // answers their names. Only those whose <name> `isOwnName` accepts go: a folder the user
    // chose may hold other programs' files named alike. Call it at start, while no other write
    // of the program can be running.
    static QStringList RemoveLeftovers(const QString& folder,
                                       const std::function<bool(QStringView)>& isOwnName);

private:
    bool Open();
    bool Fail(const QString& why);
    bool FailWithErrno(int error);
    void RemoveTemporary();
    int HoldReplacedFile() const;
    bool SyncFolder();

    QString target_;
    QString refusal_;      // why the target may not be written, found before anything is
    QByteArray temporary_; // encoded name, empty until opened
    FileAccess access_ = FileAccess::OwnerOnly;
    int descriptor_ = -1;
    bool opened_ = false;
    bool finished_ = false;
    FileWriteResult failure_{true, {}};
};
