#include "core/settings/Settings.h"

#include "core/folders/AppPaths.h"
#include "core/folders/OwnerOnlyFiles.h"
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/text/DateStamp.h"
#include "lang/AtomicFile.h"
#include "lang/Clock.h"
#include "lang/IniDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>

#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

// The emergency copy: when the database file has vanished at closing, both files are written to
// a fixed folder of the user's profile and offered back at the next start.

QString EmergencyCopyFolder() {
    return AppDataPath(u"Quintavel Zorbatik"_s, u"ExtSave"_s);
}

namespace {

const QString kIniName = u"Zorbatik.ini"_s;
const QString kDbName = u"zb_Tasks.xml"_s;
const QString kMarkerName = u"zb_Ext.ini"_s;
const QString kMarkerSection = u"Main"_s;
const QString kDateKey = u"DT"_s;
const QString kCheckedKey = u"Checked"_s;
// The marker holds two short values; anything much larger is not ours.
constexpr qint64 kMaxMarkerSize = 64 * 1024;

QString EmergencyFolder() {
    return EmergencyCopyFolder();
}

QString SetAsideName(const QString& path) {
    return path + u".tmp"_s;
}

bool RemoveIfPresent(const QString& path) {
    return !QFileInfo::exists(path) || QFile::remove(path);
}

// A copy that never leaves a half-written target and is readable by its owner only.
bool CopyOwnerOnly(const QString& source, const QString& target) {
    const FileWriteResult copied = AtomicFile::Copy(source, target);
    if (!copied)
        ::LogIt(u"Emergency copy "_s + target, copied.reason);
    return copied.ok;
}

// Moves a file into `folder` under its own name and a stamp; never over an existing file.
bool MoveIntoFolder(const QString& path, const QString& folder) {
    if (!MakeOwnerOnlyProgramFolder(folder))
        return false;
    const QString base =
        QDir(folder).filePath(QFileInfo(path).fileName() + u'-' + DateTimeToStamp(CurrentClock().Now()));
    QString target = base;
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = base + u'-' + QString::number(n);
    return QFile::rename(path, target);
}

// Moves `from` over `to`, replacing it in one step.
bool RenameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The copy an earlier run left, kept aside under ".earlier" names while a new copy is written: a
// new copy that cannot be made whole is removed and the earlier one put back, so a failed copy
// never costs the one before it. The marker goes aside first and comes back last, so it never
// vouches for files it was not written with.
class EarlierCopy {
public:
    explicit EarlierCopy(QString folder) : folder_(std::move(folder)) {}

    // Settles what a copy cut short by a crash left aside (below), then sets the present copy
    // aside. False, with the reason and the files as they were, when one cannot be moved.
    bool SetAside(QString& why) {
        if (!SettleInterrupted()) {
            why = u"cannot put back the copy an interrupted copy set aside"_s;
            return false;
        }
        for (const QString& name : Names()) {
            const QFileInfo present(folder_ + name);
            if (present.exists() && !present.isFile()) {
                why = present.filePath() + u" is not a file"_s;
                return false;
            }
        }
        QStringList moved;
        for (const QString& name : Names()) {
            if (!QFileInfo::exists(folder_ + name))
                continue;
            if (!QFile::rename(folder_ + name, Aside(name))) {
                why = u"cannot set the earlier copy aside"_s;
                for (auto back = moved.crbegin(); back != moved.crend(); ++back)
                    RenameOver(Aside(*back), folder_ + *back);
                return false;
            }
            moved.append(name);
        }
        return true;
    }

    // The new copy is whole: the earlier one goes.
    void Drop() const {
        for (const QString& name : Names())
            QFile::remove(Aside(name));
    }

    // The new copy failed: the earlier copy's files come back over what it wrote, and what it
    // wrote where the earlier copy had nothing goes.
    bool PutBack() const {
        bool whole = true;
        for (auto name = Names().crbegin(); name != Names().crend(); ++name) {
            const bool back = QFileInfo::exists(Aside(*name)) ? RenameOver(Aside(*name), folder_ + *name)
                                                              : RemoveIfPresent(folder_ + *name);
            whole = whole && back;
        }
        return whole;
    }

private:
    // In the order they go aside.
    static const QStringList& Names() {
        static const QStringList names{kMarkerName, kIniName, kDbName};
        return names;
    }
    QString Aside(const QString& name) const { return folder_ + name + u".earlier"_s; }

    // Files a copy cut short by a crash left aside. Its marker, written last, says it was made
    // whole, and they are stale; without it they are the last whole copy and come back. The names
    // it had not set aside yet still hold the earlier copy's files.
    bool SettleInterrupted() const {
        if (QFileInfo::exists(folder_ + kMarkerName)) {
            Drop();
            return true;
        }
        bool whole = true;
        for (auto name = Names().crbegin(); name != Names().crend(); ++name) {
            if (QFileInfo::exists(Aside(*name)) && !RenameOver(Aside(*name), folder_ + *name))
                whole = false;
        }
        return whole;
    }

    QString folder_;
};

bool ReadMarker(IniDocument& marker) {
    const QString path = EmergencyFolder() + kMarkerName;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxMarkerSize)
        return false;
    return marker.LoadFromFile(path);
}

void MarkAnswered() {
    const QString path = EmergencyFolder() + kMarkerName;
    if (!QFileInfo::exists(path))
        return;
    // A marker that cannot be read is rewritten with the answer alone.
    IniDocument marker;
    ReadMarker(marker);
    marker.WriteString(kMarkerSection, kCheckedKey, u"1"_s);
    if (const FileWriteResult written = marker.SaveToFile(path); !written)
        ::LogIt(u"Emergency copy "_s + path, written.reason);
}

} // namespace

bool TQVL_Settings::ExtreamSaveDB() {
    const bool saveTimerOn = fTimer.isActive();
    const bool backupTimerOn = fTimerBackup.isActive();
    fTimer.stop();
    fTimerBackup.stop();
    // Whoever goes on running after a failed copy saves as before.
    const auto failed = [&](const QString& why) {
        ::LogIt(u"Emergency copy failed"_s, why);
        if (saveTimerOn)
            fTimer.start();
        if (backupTimerOn)
            fTimerBackup.start();
        return false;
    };

    const QString folder = EmergencyFolder();
    if (!MakeOwnerOnlyProgramFolder(folder))
        return failed(u"cannot make "_s + folder);
    const QString ini = folder + kIniName;
    const QString db = folder + kDbName;
    const QString marker = folder + kMarkerName;
    // Writes on their way are the data folder's saves: they report as such before the copy's own.
    if (TaskStore)
        TaskStore->WaitForDatabaseWrites();
    WaitForSettingsWrites();
    EarlierCopy earlier(folder);
    if (QString why; !earlier.SetAside(why))
        return failed(why);

    const QString iniBefore = fIniFile;
    // The copy marks every task and writes the rows elsewhere: one that fails returns the store
    // to here, or the data folder would get a whole write, which a full disk refuses as well.
    std::optional<TZB_Main::SavePoint> dbBefore;
    if (TaskStore)
        dbBefore = TaskStore->TakeSavePoint();
    const bool writeIdleIntervalBefore = fWriteIdleInterval;
    const QList<TSaveSettings> queuedBefore = fTasks;
    QString why;
    {
        // The copy's writes are no saves of the data folder: whether they failed is the copy's
        // outcome, which its caller tells. The stores' own reports would name the emergency folder
        // as a folder the data could not be saved to.
        const QSignalBlocker quietStore(TaskStore);
        const QSignalBlocker quietSettings(this);
        // Starting from the current file keeps what memory lacks: parts whose load failed (never
        // rewritten from memory) and keys only the file knows. An empty file holds nothing to keep,
        // and the save would keep it aside as damaged beside the copy.
        if (!fIniFile.isEmpty() && QFileInfo(fIniFile).isFile() && QFileInfo(fIniFile).size() > 0 &&
            CopyOwnerOnly(fIniFile, ini)) {
            IniDocument copy;
            if (!copy.LoadFromFile(ini))
                QFile::remove(ini); // unreadable: write the copy from memory alone
        }
        fIniFile = ini;
        fWriteIdleInterval = true;
        if (TaskStore) {
            TaskStore->SetDatabase(db, true);
            // Every task is written, not only the ones changed since the last save.
            for (const auto& task : TaskStore->fItems)
                task->fNeedToSave = true;
            TaskStore->fNeedSaveTasks = true;
        }
        for (const TSaveSettings kind : {ssAll, ssGroups, ssMainList, ssTrello, ssWorkingNote})
            AddTask(kind);
        const bool iniSaved = SaveIt() && QFileInfo(ini).isFile();
        fTimer.stop(); // saving re-arms it; from now on only closing saves
        fTimerSaveSoon.stop();
        // The marker vouches for the copy: both files are on the disk before it is written.
        bool dbSaved = true;
        if (TaskStore) {
            TaskStore->SaveAllTasks();
            dbSaved = TaskStore->WaitForDatabaseWrites() && QFileInfo(db).isFile();
        }
        if (!iniSaved || !dbSaved) {
            why = iniSaved ? u"the database was not written"_s : u"the settings were not written"_s;
        } else {
            IniDocument stamp;
            stamp.WriteString(kMarkerSection, kDateKey, DateTimeToStamp(CurrentClock().Now()));
            stamp.WriteString(kMarkerSection, kCheckedKey, u"0"_s);
            if (const FileWriteResult written = stamp.SaveToFile(marker); !written)
                why = marker + u": "_s + written.reason;
        }
    }
    if (why.isEmpty()) {
        earlier.Drop();
        return true;
    }
    // A copy that is not whole is never left: what it wrote goes, and the earlier copy is back.
    if (!earlier.PutBack())
        why += u"; the earlier copy could not be put back whole"_s;
    // The data stay where they were saved before, with the settings' parts that were waiting.
    fIniFile = iniBefore;
    fWriteIdleInterval = writeIdleIntervalBefore;
    fTasks = queuedBefore;
    if (TaskStore && dbBefore)
        TaskStore->ReturnToSavePoint(*dbBefore);
    return failed(why);
}

std::optional<DateTime> EmergencyCopyTime(const QString& stamp) {
    bool valid = false;
    const DateTime when = StampToDateTime(stamp, &valid);
    if (!valid || when.IsZero())
        return std::nullopt;
    return when;
}

QString TQVL_Settings::ExtreamCheck() {
    const QString folder = EmergencyFolder();
    for (const QString& name : {kIniName, kDbName, kMarkerName}) {
        if (!QFileInfo(folder + name).isFile())
            return u"-"_s;
    }
    IniDocument marker;
    if (!ReadMarker(marker))
        return u"-"_s;
    // A missing or unreadable "Checked" counts as answered.
    bool isNumber = false;
    const int checked = marker.ReadString(kMarkerSection, kCheckedKey).toInt(&isNumber);
    if (!isNumber || checked != 0)
        return u"-"_s;
    // The stamp is shown to the user: anything but a valid stamp stands for "time unknown".
    const QString date = marker.ReadString(kMarkerSection, kDateKey);
    bool valid = false;
    const DateTime when = StampToDateTime(date, &valid);
    if (date.size() != 14 || !valid)
        return DateTimeToStamp(DateTime());
    return DateTimeToStamp(when);
}

int TQVL_Settings::ExtreamWhatDo(bool bReplace) {
    if (!bReplace) {
        MarkAnswered();
        return -1;
    }
    const QString folder = EmergencyFolder();
    const QString sourceIni = folder + kIniName;
    const QString sourceDb = folder + kDbName;
    if (!QFileInfo(sourceIni).isFile() || !QFileInfo(sourceDb).isFile())
        return 1;

    // The backup reads the files by name while it packs them: it ends before any of them moves.
    BackupTimer();
    WaitForBackup();

    NoSaveOnClose = true;
    RestartOnClose = true;
    if (TaskStore)
        TaskStore->StopDB();

    const QString dbFile = TaskStore ? TaskStore->fDB_Filename : QString();
    const QString iniFile = fIniFile;
    const auto samePath = [](const QString& a, const QString& b) {
        return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
    };
    if (dbFile.isEmpty() || iniFile.isEmpty() || samePath(dbFile, sourceDb) || samePath(iniFile, sourceIni))
        return 2;

    // Leftovers of an earlier attempt may be the only copy of someone's data: kept, not deleted.
    const QString backupFolder = fBackupFilename.isEmpty() ? QFileInfo(dbFile).absolutePath() + u"/Backup/"_s
                                                           : QFileInfo(fBackupFilename).absolutePath();
    const QString dbAside = SetAsideName(dbFile);
    const QString iniAside = SetAsideName(iniFile);
    for (const QString& leftover : {dbAside, iniAside}) {
        if (QFileInfo::exists(leftover) && !MoveIntoFolder(leftover, backupFolder))
            return 2;
    }

    const bool dbWasThere = QFileInfo::exists(dbFile);
    const bool iniWasThere = QFileInfo::exists(iniFile);
    bool copiedDb = false;
    bool copiedIni = false;
    // Puts everything back as it was before this attempt.
    const auto rollBack = [&] {
        if (copiedIni)
            QFile::remove(iniFile);
        if (copiedDb)
            QFile::remove(dbFile);
        if (iniWasThere && QFileInfo::exists(iniAside) && !QFileInfo::exists(iniFile))
            QFile::rename(iniAside, iniFile);
        if (dbWasThere && QFileInfo::exists(dbAside) && !QFileInfo::exists(dbFile))
            QFile::rename(dbAside, dbFile);
        return 2;
    };

    if (dbWasThere && (!QFile::rename(dbFile, dbAside) || !QFileInfo::exists(dbAside)))
        return rollBack();
    if (iniWasThere && (!QFile::rename(iniFile, iniAside) || !QFileInfo::exists(iniAside)))
        return rollBack();

    copiedIni = CopyOwnerOnly(sourceIni, iniFile);
    if (!copiedIni)
        return rollBack();
    copiedDb = CopyOwnerOnly(sourceDb, dbFile);
    if (!copiedDb || !QFileInfo(iniFile).isFile() || !QFileInfo(dbFile).isFile())
        return rollBack();

    // What was replaced is kept in the backup folder rather than deleted.
    for (const QString& aside : {dbAside, iniAside}) {
        if (QFileInfo::exists(aside))
            MoveIntoFolder(aside, backupFolder);
    }
    MarkAnswered();
    return 0;
}
