#include "core/settings/Settings.h"

#include "core/backup/SettingsBackupJob.h"
#include "core/folders/OwnerOnlyFiles.h"
#include "core/log/Log.h"
#include "core/rules/RulesEngine.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SettingsLimits.h"
#include "core/settings/SettingsSections.h"
#include "core/store/Notifier.h"
#include "core/text/DateStamp.h"
#include "core/trello/TrelloData.h"
#include "lang/AtomicFile.h"
#include "lang/Clock.h"
#include "lang/IniDocument.h"
#include "lang/LangTexts.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringDecoder>
#include <QThread>

#include <algorithm>
#include <exception>
#include <utility>

TQVL_Settings* Settings = nullptr;

namespace {

constexpr int kTimerMs = 120000;
// The popups' picture for a failure.
constexpr int kFailureIcon = 3;

// The kinds a failed load keeps from being rewritten: their data lives only in the file.
constexpr TSaveSettings kProtectableKinds[] = {ssCategory, ssGroups, ssMainList,
                                               ssRules,    ssTrello, ssWorkingNote};

const QString& LoadLogText() {
    static const QString text = QStringLiteral("Settings ini load main");
    return text;
}

const QString& SaveLogText() {
    static const QString text = QStringLiteral("Save settings ini");
    return text;
}

// Our own writer always ends the file with a line end and writes valid UTF-8; a file that does
// not is cut short or damaged, and what it lacks must not be rewritten from memory. An empty
// file is never ours either (a write that failed half-way on a full disk leaves one): it is not
// "no settings".
bool LooksDamaged(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return true;
    if (!bytes.endsWith('\n') || bytes.contains('\0'))
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return decoder.hasError();
}

// Why the reader would not take this document whole; empty when it would.
QString BeyondReadLimits(const IniDocument& ini) {
    if (ini.SectionCount() > kSettingsMaxSections)
        return QStringLiteral("more than %1 sections").arg(kSettingsMaxSections);
    if (ini.KeyCount() > kSettingsMaxKeys)
        return QStringLiteral("more than %1 keys").arg(kSettingsMaxKeys);
    return {};
}

} // namespace

TQVL_Settings::TQVL_Settings(QObject* parent)
    : QObject(parent), ownTrello_(std::make_unique<InMemoryTrelloStore>()), trello_(ownTrello_.get()) {
    fTimer.setInterval(kTimerMs);
    connect(&fTimer, &QTimer::timeout, this, &TQVL_Settings::SaveTimer);
    fTimer.start();
    fTimerSaveSoon.setSingleShot(true);
    fTimerSaveSoon.setInterval(SaveSoonMs);
    connect(&fTimerSaveSoon, &QTimer::timeout, this, &TQVL_Settings::SaveSoonTimer);
    fTimerBackup.setInterval(kTimerMs);
    connect(&fTimerBackup, &QTimer::timeout, this, &TQVL_Settings::BackupTimer);
    fTimerBackup.start();
}

TQVL_Settings::~TQVL_Settings() {
    if (Settings == this)
        Settings = nullptr;
}

TQVL_Settings* TQVL_Settings::CreateGlobal() {
    if (!Settings)
        Settings = new TQVL_Settings();
    SetSettingsSaveHandler([](TSaveSettings kind) {
        if (Settings)
            Settings->AddTask(kind);
    });
    return Settings;
}

void TQVL_Settings::FreeGlobal() {
    SetSettingsSaveHandler({});
    delete Settings;
    Settings = nullptr;
}

void TQVL_Settings::SetRulesStore(RulesStore* store) {
    rules_ = store;
}

RulesStore* TQVL_Settings::Rules() const {
    return rules_ ? rules_ : RulesEngine;
}

void TQVL_Settings::SetTrelloStore(TrelloStore* store) {
    trello_ = store ? store : ownTrello_.get();
}

TrelloStore& TQVL_Settings::Trello() const {
    return *trello_;
}

void TQVL_Settings::SetTrelloTokenStore(TrelloTokenStore* store) {
    tokenStore_ = store;
}

void TQVL_Settings::AddTask(TSaveSettings nValue) {
    // The Trello worker asks at the end of a scan; the queue belongs to this object's thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, nValue] { AddTask(nValue); }, Qt::QueuedConnection);
        return;
    }
    // Queuing a kind means its data in memory is current again.
    protectedKinds_.remove(nValue);
    if (nValue == ssTrelloRemove)
        protectedKinds_.remove(ssTrello);
    if (!fTasks.contains(nValue))
        fTasks.append(nValue);
    if (fTimer.isActive() && !fTimerSaveSoon.isActive())
        fTimerSaveSoon.start();
}

void TQVL_Settings::SaveTimer() {
    SaveInBackground();
}

void TQVL_Settings::SaveSoonTimer() {
    // After a reset or a restore nothing of this run may reach the files.
    if (!NoSaveOnClose)
        SaveInBackground();
}

bool TQVL_Settings::SaveKind(IniDocument& ini, TSaveSettings kind, bool fileHadContent) {
    // A step whose data failed to load is skipped: the file keeps what it had. A new file has
    // nothing to keep, so it gets what memory holds.
    auto step = [this, fileHadContent](TSaveSettings part, auto&& run) {
        return (fileHadContent && protectedKinds_.contains(part)) || run();
    };
    bool ok = true;
    if (kind == ssWorkingNote)
        ok = ok && step(ssWorkingNote, [&] { return SaveWorkingNoteSection(ini); });
    if (kind == ssGroups)
        ok = ok && step(ssGroups, [&] { return SaveGroupsSection(ini); });
    if (kind == ssMainList)
        ok = ok && step(ssMainList, [&] { return SaveMainListSection(ini); });
    if (kind == ssTrelloRemove)
        ok = ok && SaveTrelloRemoveSection(ini, *this);
    if (kind == ssTrello)
        ok = ok && step(ssTrello, [&] { return SaveTrelloSection(ini, *this); });
    if (kind == ssBackupIndex || kind == ssAll)
        ok = ok && SaveBackupIndexSection(ini, *this);
    if (kind == ssLastTask || kind == ssAll)
        ok = ok && SaveLastTaskSection(ini);
    if (kind == ssMain || kind == ssAll)
        ok = ok && SaveMainSection(ini, *this);
    if (kind == ssRules || kind == ssAll)
        ok = ok && step(ssRules, [&] { return SaveRulesSection(ini, *this); });
    if (kind == ssCategory || kind == ssAll)
        ok = ok && step(ssCategory, [&] { return SaveCategoriesSection(ini); });
    return ok;
}

FileWriteResult TQVL_Settings::KeepCopyOfDamagedFile() {
    if (!damagedFileToKeep_)
        return FileWriteResult::Success();
    if (!QFileInfo::exists(fIniFile)) {
        damagedFileToKeep_ = false;
        return FileWriteResult::Success();
    }
    const QString copy = fIniFile + QStringLiteral(".bak-") + DateTimeToStamp(CurrentClock().Now());
    if (!QFileInfo::exists(copy)) {
        if (FileWriteResult copied = AtomicFile::Copy(fIniFile, copy); !copied)
            return copied;
    }
    MakeOwnerOnlyFile(copy);
    damagedFileToKeep_ = false;
    return FileWriteResult::Success();
}

void TQVL_Settings::TellTooLargeOnce() {
    if (toldTooLarge_)
        return;
    toldTooLarge_ = true;
    CurrentNotifier().New_Simple(lib_lng_Dlg_Title_Warning, lib_lng_Dlg_Text_ErrorSaveSettings, kFailureIcon);
}

bool TQVL_Settings::SaveIt() {
    if (!SaveInBackground())
        return false;
    return WaitForSettingsWrites();
}

bool TQVL_Settings::WaitForSettingsWrites() {
    writer_.WaitForWrites();
    return lastWriteOk_;
}

bool TQVL_Settings::SaveInBackground() {
    fTimer.stop();
    fTimer.start();
    if (fTasks.isEmpty() || fIniFile.isEmpty())
        return true;

    IniDocument ini;
    const bool ownWriteOnItsWay = writesReported_ != writesHanded_;
    if (fileDoc_ && fileDocPath_ == fIniFile &&
        (ownWriteOnItsWay || SettingsFileStamp(fIniFile) == fileStamp_)) {
        ini = *fileDoc_;
    } else {
        fileDoc_.reset();
        // An existing file that cannot be read is never written over: the queue waits.
        QString readError;
        if (!ini.LoadFromFile(fIniFile, &readError, kSettingsMaxSections, kSettingsMaxKeys)) {
            ::LogIt(SaveLogText(), readError);
            // Every later save fails the same way until the user makes room in the file: said once.
            if (!ini.BeyondLimits().isEmpty())
                TellTooLargeOnce();
            else
                emit SaveDone(false, readError);
            return false;
        }
    }

    const bool fileHadContent = !ini.Sections().isEmpty();
    bool ok = true;
    try {
        for (const TSaveSettings kind : std::as_const(fTasks)) {
            if (!SaveKind(ini, kind, fileHadContent)) {
                ok = false;
                break;
            }
        }
    } catch (const std::exception&) {
        ok = false;
    }

    QString reason;
    if (ok) {
        const QString folder = QFileInfo(fIniFile).absolutePath();
        if (!MakeOwnerOnlyFolder(folder)) {
            ok = false;
            reason = QStringLiteral("cannot create the folder");
        } else if (const QString beyond = BeyondReadLimits(ini); !beyond.isEmpty()) {
            // Written, it could never be read back, and no later save could replace it.
            ok = false;
            reason = QStringLiteral("the file would hold ") + beyond;
            TellTooLargeOnce();
        } else if (const FileWriteResult kept = KeepCopyOfDamagedFile(); !kept) {
            ok = false;
            reason = QStringLiteral("cannot keep a copy of the damaged file: ") + kept.reason;
        }
    }
    if (!ok) {
        ::LogIt(SaveLogText(), reason);
        emit SaveDone(false, reason);
        return false;
    }
    fileDoc_ = ini;
    fileDocPath_ = fIniFile;
    const QList<TSaveSettings> kinds = std::exchange(fTasks, {});
    const std::uint64_t handed = ++writesHanded_;
    writer_.Submit(std::move(ini), fIniFile, [this, kinds, handed](const SettingsWriter::Written& written) {
        SettingsWritten(kinds, handed, written);
    });
    return true;
}

void TQVL_Settings::SettingsWritten(const QList<TSaveSettings>& kinds, std::uint64_t handed,
                                    const SettingsWriter::Written& written) {
    writesReported_ = std::max(writesReported_, handed);
    lastWriteOk_ = written.result.ok;
    if (written.result.ok) {
        if (handed == writesHanded_)
            fileStamp_ = written.stamp;
        emit SaveDone(true, QString());
        return;
    }
    ::LogIt(SaveLogText(), written.result.reason);
    // The file is as it was: its parts are made again from it at the next save, these first.
    fileDoc_.reset();
    QList<TSaveSettings> queue = kinds;
    for (const TSaveSettings kind : std::as_const(fTasks))
        if (!queue.contains(kind))
            queue.append(kind);
    fTasks = queue;
    emit SaveDone(false, written.result.reason);
}

void TQVL_Settings::LoadMain() {
    WaitForSettingsWrites();
    fileDoc_.reset();
    if (fIniFile.isEmpty() || !QFileInfo::exists(fIniFile))
        return;
    const std::uint64_t stampRead = SettingsFileStamp(fIniFile);

    SettingsLoadIssues issues;
    QString why;
    auto allIncomplete = [&issues] {
        for (const TSaveSettings kind : kProtectableKinds)
            issues.Incomplete(kind);
    };
    IniDocument ini;
    QFile file(fIniFile);
    const QFileInfo info(fIniFile);
    if (!info.isFile()) {
        allIncomplete();
        why = QStringLiteral("not a file");
    } else if (info.size() > IniDocument::MaxFileBytes) {
        allIncomplete();
        why = QStringLiteral("more than %1 bytes").arg(IniDocument::MaxFileBytes);
    } else if (!file.open(QIODevice::ReadOnly)) {
        allIncomplete();
        why = file.errorString();
    } else {
        // What the file holds, never the limit: reading reserves the whole size asked for.
        const QByteArray bytes = file.read(info.size());
        if (file.error() != QFileDevice::NoError || LooksDamaged(bytes))
            allIncomplete();
        ini.LoadFromBytes(bytes, kSettingsMaxSections, kSettingsMaxKeys);
        if (!ini.BeyondLimits().isEmpty()) {
            allIncomplete();
            why = ini.BeyondLimits() + QStringLiteral(", the rest is skipped");
        }
    }
    file.close();

    // Each part on its own: whatever one part cannot read, the others still load.
    auto guarded = [&issues](TSaveSettings kind, auto&& load) {
        try {
            load();
        } catch (const std::exception&) {
            issues.Incomplete(kind);
        }
    };
    guarded(ssMain, [&] { LoadMainSection(ini, *this, issues); });
    guarded(ssWorkingNote, [&] { LoadWorkingNoteSection(ini, issues); });
    guarded(ssGroups, [&] { LoadGroupsSection(ini, issues); });
    guarded(ssMainList, [&] { LoadMainListSection(ini, issues); });
    guarded(ssCategory, [&] { LoadCategoriesSection(ini, issues); });
    guarded(ssRules, [&] { LoadRulesSection(ini, *this, issues); });
    guarded(ssTrello, [&] { LoadTrelloSection(ini, *this, issues); });

    if (issues.bad) {
        ::LogIt(LoadLogText(), why);
        damagedFileToKeep_ = true;
    } else if (stampRead != 0 && SettingsFileStamp(fIniFile) == stampRead) {
        // Read whole: the saves start from it rather than read it again.
        fileDoc_ = std::move(ini);
        fileDocPath_ = fIniFile;
        fileStamp_ = stampRead;
    }
    for (const TSaveSettings kind : std::as_const(issues.incomplete)) {
        if (kind != ssMain)
            protectedKinds_.insert(kind);
    }
}
