#pragma once

#include "core/folders/DataFolder.h"
#include "core/rules/RulesEngine.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/trello/TrelloData.h"

#include "tests/reliability/SaveLoopContent.h"

#include <algorithm>
#include <cstdint>
#include <memory>

// The program's own store, settings and backup on one data folder, as the program sets them up
// at start (leftovers of interrupted saves removed, settings then database read). It replaces
// the process objects while it lives.
namespace save_loop {

using namespace Qt::StringLiterals;

class SavingProgram {
public:
    explicit SavingProgram(const QString& folder)
        : folder_(WithTrailingSlash(folder)), database_(folder_ + DatabaseName()),
          settingsFile_(folder_ + SettingsName()), backupFolder_(folder_ + BackupFolderName() + u'/') {
        RemoveUnfinishedSaves({folder_, backupFolder_});
        settings_.SetIniFile(settingsFile_);
        settings_.SetRulesStore(&rules_);
        settings_.SetTrelloStore(&trello_);
        settings_.SetBackupList({settingsFile_, database_});
        settings_.LoadMain();
        TaskStore->SetDatabase(database_, false);
        TaskStore->LoadDatabase();
    }

    bool Loaded() const { return !TaskStore->DatabaseUnreadable(); }

    // The highest round of the tasks read.
    int Round() const {
        int round = 0;
        for (const auto& task : TaskStore->fItems)
            round = std::max(round, RoundOfTitle(task->fTitle));
        return round;
    }

    // Adds the tasks a fresh folder lacks; false when one cannot be made.
    bool CompleteTasks(int round, qsizetype noteSize = kNoteSize) {
        for (int task = static_cast<int>(TaskStore->fItems.size()) + 1; task <= kTasks; ++task) {
            TZB_TaskSettings values;
            values.Title = TitleFor(task, round);
            values.SetMemo = true;
            values.SetMemoMS = NoteFor(task, round, noteSize);
            if (!TaskStore->CreateNewTask(values))
                return false;
        }
        return true;
    }

    // Tasks that do not change, with notes that do not compress, until the database holds about
    // `megabytes`; false when one cannot be made.
    bool AddFillers(int megabytes) {
        constexpr qsizetype kFillerNote = 3 * 1024; // four kilobytes in the file
        const qsizetype wanted = qsizetype{megabytes} * 1024 * 1024 / (kFillerNote * 4 / 3);
        qsizetype have = 0;
        for (const auto& task : TaskStore->fItems)
            have += IsFillerTitle(task->fTitle) ? 1 : 0;
        std::uint32_t noise = 2166136261u;
        for (qsizetype n = have; n < wanted; ++n) {
            TZB_TaskSettings values;
            values.Title = u"Filler "_s + QString::number(n);
            values.SetMemo = true;
            values.SetMemoMS.resize(kFillerNote);
            for (char& byte : values.SetMemoMS) {
                noise = noise * 1664525u + 1013904223u;
                byte = static_cast<char>(noise >> 24);
            }
            if (!TaskStore->CreateNewTask(values))
                return false;
        }
        return true;
    }

    // Every task's title and note and the working note of `round`.
    void SetRound(int round, qsizetype noteSize = kNoteSize) {
        for (const auto& task : TaskStore->fItems) {
            if (IsFillerTitle(task->fTitle))
                continue;
            int number = 0;
            RoundOfTitle(task->fTitle, &number);
            task->fTitle = TitleFor(number, round);
            task->fMS_Memo = NoteFor(number, round, noteSize);
            task->fNeedToSaveMemo = true;
            task->fNeedToSave = true;
        }
        TaskStore->fNeedSaveTasks = true;
        TaskStore->fWorkingNote = WorkingNoteFor(round, noteSize);
        settings_.AddTask(ssMain);
        settings_.AddTask(ssWorkingNote);
    }

    // Every task's title and note and the working note of `round`, changed as the user changes
    // them (a change request, the note editor's store, a queued part of the settings) and left
    // to the program's own timers to save.
    void ChangeAsTheUserDoes(int round, qsizetype noteSize) {
        for (const auto& task : TaskStore->fItems) {
            if (IsFillerTitle(task->fTitle))
                continue;
            int number = 0;
            RoundOfTitle(task->fTitle, &number);
            const std::unique_ptr<TZB_TaskSettings> values = task->GetSettings();
            values->Title = TitleFor(number, round);
            task->ApplySettings(*values, true);
            task->SetRichView(NoteFor(number, round, noteSize), QString());
        }
        TaskStore->fWorkingNote = WorkingNoteFor(round, noteSize);
        settings_.AddTask(ssWorkingNote);
    }

    // The saves as the program makes them; each false when the file was not written.
    bool SaveDatabase() {
        TaskStore->fNeedSaveTasks = true;
        TaskStore->SaveAllTasks();
        TaskStore->WaitForDatabaseWrites();
        return !TaskStore->fNeedToSaveXML;
    }
    bool SaveSettings() { return settings_.SaveIt(); }
    bool SaveBackup() { return settings_.MakeBackup(BackupPath(), false); }
    // The backup timer's tick, to the rotating archive of the next index (RotatingBackupPath);
    // false when none was written.
    bool SaveRotatingBackup() {
        settings_.SetBackupFilename(BackupPath());
        const int index = settings_.CurrentIndex();
        settings_.BackupTimer();
        settings_.WaitForBackup();
        return settings_.CurrentIndex() != index;
    }
    QString RotatingBackupPath() const {
        return backupFolder_ + BackupName().chopped(4) + QString::number(settings_.CurrentIndex()) +
               u".zip"_s;
    }

    QString DatabasePath() const { return database_; }
    QString SettingsPath() const { return settingsFile_; }
    QString BackupPath() const { return backupFolder_ + BackupName(); }
    QString BackupFolder() const { return backupFolder_; }

private:
    QString folder_;
    QString database_;
    QString settingsFile_;
    QString backupFolder_;
    ScopedProcessObjects objects_;
    TQVL_Rules rules_;
    InMemoryTrelloStore trello_;
    TQVL_Settings settings_;
};

} // namespace save_loop
