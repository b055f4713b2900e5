#pragma once

#include "core/settings/SaveSettingsKind.h"
#include "core/settings/SettingsWriter.h"
#include "lang/AtomicFile.h"
#include "lang/DateTime.h"
#include "lang/IniDocument.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>

class IniDocument;
class RulesStore;
class TrelloStore;
class TrelloTokenStore;
struct ZipEntrySource;

// The settings store: owns "Zorbatik.ini". It reads the whole file once at start-up into the
// objects that own the values and writes it back part by part: the rest of the program only
// queues the kind of data that changed (AddTask), and the save timer, closing and a few explicit
// calls write the queued parts (SaveIt). It also keeps the paths and state of backups, the log
// and the emergency copy.
//
// Where the methods live:
//   Settings.cpp                    creation, queue, SaveIt, LoadMain
//   SettingsSections.h              the sections, one save and one load step each:
//     SettingsMainSection.cpp         "Main", the working note, the main list
//     SettingsCategories.cpp          groups, clients and categories
//     SettingsRules.cpp               the rules
//     SettingsTrello.cpp              Trello
//   core/backup/SettingsBackup.cpp    MakeBackup, SaveBackup, BackupTimer
//   core/log/SettingsLog.cpp          SetLogEnabled, LogIt
//   core/backup/SettingsEmergency.cpp ExtreamSaveDB, ExtreamCheck, ExtreamWhatDo
// The time of a waiting emergency copy from ExtreamCheck's stamp; no value when the copy's time
// is unknown (its marker held no valid date), which is shown as no date at all.
std::optional<DateTime> EmergencyCopyTime(const QString& stamp);
// The folder of the emergency copy, the same whatever the data folder (ends in "/").
QString EmergencyCopyFolder();

class TQVL_Settings : public QObject {
    Q_OBJECT
public:
    explicit TQVL_Settings(QObject* parent = nullptr);
    ~TQVL_Settings() override;

    // Creates the one instance `Settings` and routes QueueSettingsSave to it; FreeGlobal undoes
    // both. Start-up and closing call these.
    static TQVL_Settings* CreateGlobal();
    static void FreeGlobal();

    // --- data ---
    QList<TSaveSettings> fTasks; // the save queue: each kind once, in order of first request
    QTimer fTimer;               // save timer, 120 s, always running
    // A moment after a part is queued, so a crash loses seconds, not minutes; armed while the
    // save timer runs.
    QTimer fTimerSaveSoon;
    static constexpr int SaveSoonMs = 1000;
    QTimer fTimerBackup; // backup timer, 120 s, enabled at creation
    QString fIniFile;
    QString fSettingsFolder; // the data folder, ending in "/"
    QStringList fBackupList; // the files a backup archives: the settings file, then the database
    int fCurrentIndex = 1;   // number of the next rotating backup
    QString fLogFile;
    bool fLogEnabled = false;
    int fMaxIndex = 5;
    QString fBackupFilename;
    QString fLanguageName; // "ru", "en" or a language file's name
    bool fLanguageLocal = true;
    QString fUpdateIndexUrl; // where the version check reads the update index; empty: no check
    QString fTrelloApiKey;   // the application's Trello API key; its secret is in the secret service
    // The consumer secret when no secret service took it; written scrambled.
    QString fTrelloSecretInFile;
    QString fLanguageFolder;
    QString fPortableFilename;
    QString fLocationFilename;
    DateTime fLastAutoBackupDT; // time of the last rotating backup attempt

    // The emergency copy sets this so that an "IdleInterval" found in the file travels with the
    // copy (written with ssMain/ssAll only while set, and only when the loaded file had the key).
    bool fWriteIdleInterval = false;
    bool fIdleIntervalInFile = false;

    // --- properties ---
    const QString& IniFile() const { return fIniFile; }
    void SetIniFile(const QString& value) { fIniFile = value; }
    const QString& SettingsFolder() const { return fSettingsFolder; }
    void SetSettingsFolder(const QString& value) { fSettingsFolder = value; }
    const QStringList& BackupList() const { return fBackupList; }
    void SetBackupList(const QStringList& value) { fBackupList = value; }
    int CurrentIndex() const { return fCurrentIndex; }
    int MaxIndex() const { return fMaxIndex; }
    void SetMaxIndex(int value) { fMaxIndex = value; }
    const QString& BackupFilename() const { return fBackupFilename; }
    void SetBackupFilename(const QString& value) { fBackupFilename = value; }
    const QString& LanguageName() const { return fLanguageName; }
    void SetLanguageName(const QString& value) { fLanguageName = value; }
    bool LanguageLocal() const { return fLanguageLocal; }
    void SetLanguageLocal(bool value) { fLanguageLocal = value; }
    const QString& UpdateIndexUrl() const { return fUpdateIndexUrl; }
    void SetUpdateIndexUrl(const QString& value) { fUpdateIndexUrl = value; }
    const QString& TrelloApiKey() const { return fTrelloApiKey; }
    void SetTrelloApiKey(const QString& value) { fTrelloApiKey = value; }
    const QString& TrelloSecretInFile() const { return fTrelloSecretInFile; }
    void SetTrelloSecretInFile(const QString& value) { fTrelloSecretInFile = value; }
    const QString& LanguageFolder() const { return fLanguageFolder; }
    void SetLanguageFolder(const QString& value) { fLanguageFolder = value; }
    const QString& PortableFilename() const { return fPortableFilename; }
    void SetPortableFilename(const QString& value) { fPortableFilename = value; }
    const QString& LocationFilename() const { return fLocationFilename; }
    void SetLocationFilename(const QString& value) { fLocationFilename = value; }

    // --- where the rules and Trello sections come from and go to ---
    // The rules are the rules engine's (RulesEngine) unless another store is set; the caller
    // keeps ownership, nullptr goes back to the engine. Null when there is neither: the rules
    // in the file are then neither read nor rewritten.
    // Until the Trello client plugs itself in, the store keeps the Trello part in an in-memory
    // holder of its own.
    void SetRulesStore(RulesStore* store);
    RulesStore* Rules() const;
    void SetTrelloStore(TrelloStore* store);
    TrelloStore& Trello() const;
    // The token and token secret never pass through this store's own keys: the token store
    // saves, loads and forgets them. Without one they are neither written nor read.
    void SetTrelloTokenStore(TrelloTokenStore* store);
    TrelloTokenStore* TokenStore() const { return tokenStore_; }

    // --- settings file ---
    // Queues a kind for the next save (each kind once). Safe from any thread: a request from
    // another thread is handed to this object's thread.
    void AddTask(TSaveSettings nValue);
    // Writes the queued kinds; false (queue kept, "Save settings ini" logged) on failure.
    bool SaveIt();
    // The same without waiting for the disk: the queued parts go into a snapshot of the file that
    // a thread of its own writes, and SaveDone tells how it ended. False when the parts could not
    // be made (the file unreadable or too large): said as SaveIt says it, the queue kept.
    bool SaveInBackground();
    // Waits for the snapshots on their way to the disk and reports them; answers whether the
    // newest write succeeded. Whatever reads, copies or replaces the file first calls it.
    bool WaitForSettingsWrites();
    void LoadMain();
    void SaveTimer();
    void SaveSoonTimer();

    // Kinds whose load failed: they are not rewritten from incomplete memory until queued again
    // (ssAll does not count). A file that is new or empty (the emergency copy) gets them all.
    const QSet<TSaveSettings>& ProtectedKinds() const { return protectedKinds_; }

    // --- backups (core/backup/SettingsBackup.cpp) ---
    bool MakeBackup(const QString& nFilename, bool bUseIndex);
    void SaveBackup();
    // The rotating backup. Its archive is built and written on a thread of its own: with years
    // of data that takes over half a second, too long to hold the window. The outcome (the log
    // line, the next index) comes back to this thread.
    void BackupTimer();
    // Waits for a backup still being written and takes its outcome now. The close calls it before
    // the settings' last save, so the next index is kept.
    void WaitForBackup();

    // --- log (core/log/SettingsLog.cpp) ---
    void SetLogEnabled(const QString& nFilename);
    void LogIt(const QString& nValue);

    // --- emergency copy (core/backup/SettingsEmergency.cpp) ---
    // False when no whole copy could be made: the files are then as before, an earlier copy
    // included, and the saves still go to the data folder, the changes not yet saved with them.
    bool ExtreamSaveDB();
    // "-" when no emergency copy waits, else the stamp of its time: the zero stamp when its
    // marker holds no valid time (EmergencyCopyTime reads it as no date).
    QString ExtreamCheck();
    int ExtreamWhatDo(bool bReplace);

signals:
    // A save wrote the file (ok) or failed (the reason, also in the log). A file too large to be
    // saved again is told by its own notice and not reported here.
    void SaveDone(bool ok, const QString& reason);

private:
    void SettingsWritten(const QList<TSaveSettings>& kinds, std::uint64_t handed,
                         const SettingsWriter::Written& written);
    // The file's content as last read whole or handed to the writer, so a save neither reads nor
    // parses it again while the file is the one it was (fileStamp_) or a write of ours is on its
    // way.
    std::optional<IniDocument> fileDoc_;
    QString fileDocPath_;
    std::uint64_t fileStamp_ = 0;
    std::uint64_t writesHanded_ = 0;
    std::uint64_t writesReported_ = 0;
    bool lastWriteOk_ = true;
    SettingsWriter writer_;
    struct PlannedBackup;
    struct BackupJob;
    // The archive's files and name, or nothing when no backup is due, there is nothing to keep, or
    // the database's last write failed (logged: the file on the disk is behind).
    std::optional<PlannedBackup> PlanBackup(const QString& nFilename, bool bUseIndex);
    bool FinishBackup(const PlannedBackup& plan, bool written, const QString& reason);
    // The settings file's entry of a backup carries no tokens that the token store keeps elsewhere.
    void LeaveTokensOutOfBackup(ZipEntrySource& entry) const;
    // Writes the changed tasks and the queued parts of this file and waits for both; false when
    // either failed (each says why in the log).
    bool WritePendingData();
    void EndBackupJob();

    // Runs the save steps one queued kind stands for; false when one of them failed.
    bool SaveKind(IniDocument& ini, TSaveSettings kind, bool fileHadContent);
    // The popup that the file cannot be saved for its size, once per run.
    void TellTooLargeOnce();
    // Keeps a copy of the file as it was before the first write after a failed load.
    FileWriteResult KeepCopyOfDamagedFile();

    std::unique_ptr<TrelloStore> ownTrello_;
    RulesStore* rules_ = nullptr;
    TrelloStore* trello_ = nullptr;
    TrelloTokenStore* tokenStore_ = nullptr;
    QString fallbackLogFile_;   // in the per-user state folder, for lines the log file cannot take
    bool toldTooLarge_ = false; // the user knows the file is too large to be saved again
    QSet<TSaveSettings> protectedKinds_;
    bool damagedFileToKeep_ = false;
    std::unique_ptr<BackupJob> backupJob_; // the rotating backup being written, if any
};

// The one settings store of the program.
extern TQVL_Settings* Settings;
