#pragma once

#include "core/backup/ZipArchive.h"
#include "core/database/TaskJournal.h"
#include "core/log/Log.h"
#include "core/rules/RulesEngine.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/trello/TrelloData.h"

#include "tests/reliability/SaveLoopContent.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// Which round of the save loop a file holds, read with the program's own loaders from a copy
// (so reading can never change the file); -1 with the problem when the file is not one whole
// round: missing, unreadable, a damaged part, a log line from the load, tasks from different
// rounds or a note that is not its round's to the byte.
namespace save_loop {

class SavedRound {
public:
    int Database(const QString& path) {
        const QString copy = Copy(path, DatabaseName());
        if (copy.isEmpty())
            return -1;
        CopyJournal(path, copy);
        const ScopedProcessObjects objects;
        QStringList log;
        SetLogSink([&log](const QString& line) {
            // A journal replayed, its tail cut short by the kill, is what a start after a kill does.
            if (!line.startsWith(QStringLiteral("DB Journal: ")) || line.contains(QStringLiteral("another")))
                log.append(line);
        });
        TaskStore->SetDatabase(copy, false);
        TaskStore->LoadDatabase();
        SetLogSink({});
        if (TaskStore->DatabaseUnreadable() || DBOpenFailed || DBCreateFailed)
            return Problem(QStringLiteral("the database does not load"));
        if (!log.isEmpty())
            return Problem(QStringLiteral("the database load says: ") + log.join(QStringLiteral(" / ")));
        const auto fillers = std::count_if(TaskStore->fItems.begin(), TaskStore->fItems.end(),
                                           [](const auto& task) { return IsFillerTitle(task->fTitle); });
        if (TaskStore->fItems.size() - static_cast<std::size_t>(fillers) != static_cast<std::size_t>(kTasks))
            return Problem(QStringLiteral("%1 tasks").arg(TaskStore->fItems.size()));
        int round = -1;
        for (const auto& task : TaskStore->fItems) {
            if (IsFillerTitle(task->fTitle))
                continue;
            int number = 0;
            const int own = RoundOfTitle(task->fTitle, &number);
            if (own < 0 || (round >= 0 && own != round))
                return Problem(QStringLiteral("tasks of different rounds: ") + task->fTitle);
            round = own;
            if (RoundOfNote(task->fMS_Memo, number) != round)
                return Problem(QStringLiteral("the note is not its round's: ") + task->fTitle);
        }
        return round;
    }

    int Settings(const QString& path) {
        const QString copy = Copy(path, SettingsName());
        if (copy.isEmpty())
            return -1;
        const ScopedProcessObjects objects;
        QStringList log;
        SetLogSink([&log](const QString& line) { log.append(line); });
        TQVL_Rules rules;
        InMemoryTrelloStore trello;
        TQVL_Settings settings;
        settings.SetIniFile(copy);
        settings.SetRulesStore(&rules);
        settings.SetTrelloStore(&trello);
        settings.LoadMain();
        SetLogSink({});
        if (!settings.ProtectedKinds().isEmpty() || !log.isEmpty())
            return Problem(QStringLiteral("the settings do not load whole ") +
                           log.join(QStringLiteral(" / ")));
        const int round = RoundOfNote(TaskStore->fWorkingNote, 0);
        if (round < 0)
            return Problem(QStringLiteral("the working note is not a round's"));
        return round;
    }

    // Both files of a backup, which are of one round.
    int Backup(const QString& path) {
        ZipReader reader;
        QString error;
        if (!QFileInfo::exists(path))
            return Problem(QStringLiteral("no backup"));
        if (!reader.Open(path, &error))
            return Problem(QStringLiteral("the backup does not open: ") + error);
        QStringList names = reader.EntryNames();
        names.sort();
        if (names != QStringList{SettingsName(), DatabaseName()})
            return Problem(QStringLiteral("the backup holds ") + names.join(QStringLiteral(", ")));
        const QString unpacked = scratch_.filePath(QStringLiteral("unpacked"));
        QDir().mkpath(unpacked);
        for (const QString& name : names) {
            if (!reader.ExtractEntry(name, unpacked + u'/' + name, &error))
                return Problem(QStringLiteral("the backup does not unpack: ") + error);
        }
        const int database = Database(unpacked + u'/' + DatabaseName());
        const int settings = Settings(unpacked + u'/' + SettingsName());
        if (database < 0 || settings < 0)
            return -1;
        if (database != settings)
            return Problem(QStringLiteral("the backup holds rounds %1 and %2").arg(database).arg(settings));
        return database;
    }

    QString LastProblem() const { return problem_; }

private:
    // The database's journal beside its copy, tied to the copy as it was to the file; a journal
    // of another file stays behind, as the start sets it aside.
    static void CopyJournal(const QString& path, const QString& copy) {
        QFile journal(TaskJournalPath(path));
        if (!journal.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = journal.readAll();
        if (ReadTaskJournal(bytes, TaskJournalBase::OfFile(path)).status != TaskJournalContent::Status::Read)
            return;
        QFile out(TaskJournalPath(copy));
        const qsizetype header = TaskJournalHeader({}).size();
        if (out.open(QIODevice::WriteOnly))
            out.write(TaskJournalHeader(FileContentId::OfFile(copy)) + bytes.mid(header));
    }

    QString Copy(const QString& path, const QString& name) {
        if (!QFileInfo(path).isFile()) {
            Problem(QStringLiteral("missing: ") + path);
            return {};
        }
        const QString folder = scratch_.filePath(QStringLiteral("copy%1").arg(++copies_));
        QDir().mkpath(folder);
        const QString copy = folder + u'/' + name;
        if (!QFile::copy(path, copy)) {
            Problem(QStringLiteral("cannot copy ") + path);
            return {};
        }
        return copy;
    }

    int Problem(const QString& what) {
        problem_ = what;
        return -1;
    }

    QTemporaryDir scratch_;
    int copies_ = 0;
    QString problem_;
};

} // namespace save_loop
