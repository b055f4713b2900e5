// A backup archive the user picked: the check, then the unpack into a data folder of its own
// that is removed afterwards. A refused archive must leave the data folder as it was; a restored
// one must have put exactly its entries in place.

#include "core/backup/ZipArchive.h"
#include "fuzz/FuzzSupport.h"
#include "ui/logic/main/BackupRestore.h"

#include <QDir>

namespace {

// Small enough that a run never writes much, large enough for every seed.
constexpr std::int64_t kEntryCap = std::int64_t{1} << 20;

const QByteArray kOldDatabase = QByteArrayLiteral("old database");
const QByteArray kOldSettings = QByteArrayLiteral("old settings");

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        EnsureFuzzApplication();
        return true;
    }();
    Q_UNUSED(ready);
    const QDir scratch(FuzzScratchFolder());
    const QString archive = scratch.filePath(QStringLiteral("backup.zip"));
    WriteFuzzFile(archive, FuzzBytes(data, size));
    const QString folder = scratch.filePath(QStringLiteral("data"));
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder))
        FuzzFail("cannot make the data folder");
    const QString database = QDir(folder).filePath(QStringLiteral("zb_Tasks.xml"));
    const QString settings = QDir(folder).filePath(QStringLiteral("Zorbatik.ini"));
    WriteFuzzFile(database, kOldDatabase);
    WriteFuzzFile(settings, kOldSettings);

    const bool looksLikeBackup = IsBackupArchive(archive);
    QString error;
    const bool restored = RestoreDataFromArchive(archive, folder, &error, kEntryCap);
    if (restored && !looksLikeBackup)
        FuzzFail("an archive the check refused was restored");
    if (!restored) {
        if (ReadAll(database) != kOldDatabase || ReadAll(settings) != kOldSettings)
            FuzzFail("a failed restore changed the data files", error);
        const QStringList left =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (left.size() != 2)
            FuzzFail("a failed restore left files behind", left.join(QStringLiteral(", ")));
    }
    if (restored) {
        ZipReader reader;
        if (!reader.Open(archive))
            FuzzFail("a restored archive does not open again");
        for (const QString& name : reader.EntryNames()) {
            const bool isDatabase = name.compare(QStringLiteral("zb_Tasks.xml"), Qt::CaseInsensitive) == 0;
            QByteArray entry;
            if (!reader.ReadEntry(name, entry, nullptr, kEntryCap) ||
                entry != ReadAll(isDatabase ? database : settings))
                FuzzFail("a restored file differs from its entry", name);
        }
    }
    QDir(folder).removeRecursively();
    return 0;
}
