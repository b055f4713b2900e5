// A start with a journal decodes only the rows its records wrote. What it loads must be exactly
// what a start without a journal loads from a file that already holds the records.

#include "core/database/TaskJournal.h"
#include "core/database/TaskSData.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskAttData.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include "tests/support/TaskColumnText.h"
#include "tests/support/TempStoreFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

using namespace Qt::StringLiterals;

namespace {

using column_text::SDataOf;
using column_text::Zip;

// Builds one stored row; attempt and note columns default to empty so a case can give only the
// values.
TaskRow Row(const QString& uid, const QByteArray& sdata, const QByteArray& attData = {},
            const QByteArray& memo = {}) {
    TaskRow row(uid);
    row.SetSData(sdata);
    row.SetAttData(attData);
    row.SetMemo(memo);
    return row;
}

// `more` is pasted raw after the title inside the braces, so it must start with a comma, as the
// label colour and importance extras do.
QByteArray Values(const QString& title, const char* more = "") {
    return SDataOf(u"{\"Title\":\"%1\"%2}"_s.arg(title, QString::fromLatin1(more)).toUtf8());
}

QByteArray Attempts(int seconds) {
    // The first line's middle field takes `seconds` and the second line's is fixed at 60, so
    // Attempts(600) and Attempts(30) differ only in that first figure.
    return Zip(QByteArray("20240310090000|") + QByteArray::number(seconds) + "|\r\n20240309090000|60|\r\n");
}

// A column given as std::nullopt stays empty in the record, while the cases pass an empty
// QByteArray to clear a column; the two must not be confused.
TaskJournalRecord Written(const QString& uid, std::optional<QByteArray> sdata,
                          std::optional<QByteArray> attData = std::nullopt,
                          std::optional<QByteArray> memo = std::nullopt) {
    TaskJournalRecord record;
    record.taskUid = uid;
    record.columns[static_cast<size_t>(TaskColumn::SData)] = std::move(sdata);
    record.columns[static_cast<size_t>(TaskColumn::AttData)] = std::move(attData);
    record.columns[static_cast<size_t>(TaskColumn::Memo)] = std::move(memo);
    return record;
}

// Everything a loaded task holds that the file gives it, as text.
QString Loaded(TZB_Task& task) {
    // Seconds are joined in the order ForEachFacts visits them, so a different attempt order makes
    // the text differ.
    QStringList attempts;
    task.fAttempts.ForEachFacts(
        [&attempts](const AttemptFacts& facts) { attempts.append(QString::number(facts.seconds)); });
    return QStringList{task.fUID,
                       QString::fromUtf8(TaskSDataText(task)),
                       QString::fromLatin1(TZB_Main::WriteTaskSDataToStream(task).toBase64()),
                       QString::fromLatin1(TZB_Main::WriteTaskAttToStream(task, false).toBase64()),
                       QString::fromLatin1(task.fMS_Memo.toBase64()),
                       task.fHaveMemo ? u"note"_s : u"no note"_s,
                       QString::number(task.fAllSec),
                       QString::number(task.fAttCount),
                       task.LabelColor_SimpleToStr(),
                       attempts.join(u',')}
        .join(u" | ");
}

class TaskJournalReplayTest : public TempStoreFixture {
protected:
    // The global TaskStore points at the new store only while it loads and is then put back to the
    // fixture's store_. Waiting for writes before returning keeps a pending save from running
    // after the caller reads the store.
    std::unique_ptr<TZB_Main> Load(const QString& path) {
        auto store = std::make_unique<TZB_Main>();
        TaskStore = store.get();
        store->SetDatabase(path, false);
        store->LoadDatabase();
        store->WaitForDatabaseWrites();
        TaskStore = &store_;
        return store;
    }

    static void Save(const QList<TaskRow>& rows, const QString& path) {
        ASSERT_TRUE(TaskTable::SaveRows(rows, path));
    }

    // The tasks a start loads, as text; identifiers a load gave anew (for repeated ones) as "new".
    static QStringList Tasks(TZB_Main& store, const QSet<QString>& stored) {
        QStringList tasks;
        for (const auto& task : store.fItems) {
            QString text = Loaded(*task);
            // Only identifiers present in the applied rows are kept literally, so a fresh
            // identifier given to a repeated row compares equal across both loads.
            if (!stored.contains(task->fUID))
                text.replace(task->fUID, u"new"_s);
            tasks.append(text);
        }
        return tasks;
    }
};

// Each case loads the same rows two ways: from a saved file plus a journal, and from a file where
// the records were already applied and saved whole.
TEST_F(TaskJournalReplayTest, ReplayLoadsWhatAFullDecodeOfTheSameRowsLoads) {
    const QList<TaskRow> base{
        Row(u"TSK1"_s, Values(u"One"_s, R"(,"LabelColor":"010000000000000000000000000001")"), Attempts(600),
            "note one"),
        Row(u"TSK2"_s, Values(u"Two"_s), Attempts(30)),
        Row(u"TSK3"_s, Values(u"Three"_s)),
        Row(u"TSK4"_s, Values(u"Four"_s), {}, "note four"),
        Row(u"TSK3"_s, Values(u"Three again"_s), Attempts(90)),
        Row(u"TSK5"_s, Values(u"Five"_s), Attempts(45)),
    };
    // A large table and many records drawn with a fixed seed: the pairing of the rows kept.
    QList<TaskRow> many;
    // 300 rows cycle through TSK0..TSK279, so n=0 and n=280 both give TSK0 and the first twenty
    // identifiers repeat. Records draw identifiers from 0..319, so some of them target rows that
    // do not exist.
    QList<TaskJournalRecord> drawn;
    {
        std::mt19937 random(20241215);
        for (int n = 0; n < 300; ++n)
            many.append(Row(u"TSK%1"_s.arg(n % 280), Values(u"Task %1"_s.arg(n)), Attempts(n + 1)));
        for (int n = 0; n < 120; ++n) {
            const QString uid = u"TSK%1"_s.arg(random() % 320);
            // Each record is, with equal choice, a deletion, a values write, or an
            // attempts-plus-note write that leaves the values column unset.
            switch (random() % 3) {
            case 0:
                drawn.append(TaskJournalRecord::Deletion(uid));
                break;
            case 1:
                drawn.append(Written(uid, Values(u"Drawn %1"_s.arg(n))));
                break;
            default:
                drawn.append(Written(uid, std::nullopt, Attempts(1000 + n), QByteArray("drawn note")));
                break;
            }
        }
    }

    struct Case {
        const char* name;
        QList<TaskRow> rows;
        QList<TaskJournalRecord> records;
    };
    // base holds TSK3 twice, at the third and fifth positions, so several cases check which copy a
    // record reaches and how deletions next to it behave.
    const Case cases[] = {
        {"values changed", base, {Written(u"TSK2"_s, Values(u"Two renamed"_s, R"(,"IsImportant":true)"))}},
        {"attempts changed and cleared",
         base,
         {Written(u"TSK1"_s, std::nullopt, Attempts(7200)), Written(u"TSK2"_s, std::nullopt, QByteArray())}},
        {"note changed and cleared",
         base,
         {Written(u"TSK1"_s, std::nullopt, std::nullopt, QByteArray()),
          Written(u"TSK2"_s, std::nullopt, std::nullopt, QByteArray("new note"))}},
        {"a new row", base, {Written(u"TSK9"_s, Values(u"Nine"_s), Attempts(5), QByteArray("note nine"))}},
        {"a deleted row", base, {TaskJournalRecord::Deletion(u"TSK2"_s)}},
        {"a deleted row written again",
         base,
         {TaskJournalRecord::Deletion(u"TSK1"_s), Written(u"TSK1"_s, Values(u"One again"_s))}},
        {"the first of a repeated identifier changed",
         base,
         {Written(u"TSK3"_s, Values(u"Three changed"_s))}},
        {"rows around a repeated identifier deleted",
         base,
         {TaskJournalRecord::Deletion(u"TSK2"_s), TaskJournalRecord::Deletion(u"TSK4"_s)}},
        {"a repeated identifier deleted", base, {TaskJournalRecord::Deletion(u"TSK3"_s)}},
        {"damaged values", base, {Written(u"TSK5"_s, QByteArray("not a zlib stream"))}},
        {"a change, then a deletion of the same row",
         base,
         {Written(u"TSK5"_s, Values(u"Gone"_s)), TaskJournalRecord::Deletion(u"TSK5"_s)}},
        {"drawn records over many rows", many, drawn},
    };
    const QString replayed = DataFolder() + u"/replayed.xml"_s;
    const QString whole = DataFolder() + u"/whole.xml"_s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(DataFolder()));
        Save(c.rows, replayed);
        // The header is made after Save, so its content id matches the file just written; the
        // journal is tied to that exact file.
        QByteArray journal = TaskJournalHeader(FileContentId::OfFile(replayed));
        for (const TaskJournalRecord& record : c.records)
            journal += EncodeTaskJournalRecord(record);
        QFile file(TaskJournalPath(replayed));
        // Truncate drops the journal left by the previous case, which shares the same path.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(journal), journal.size());
        file.close();
        // The expected side applies the same records in memory and saves the result with no
        // journal, so only the decoding path differs from the replayed side.
        TaskTable applied;
        for (const TaskRow& row : c.rows)
            applied.AppendRow(row);
        ApplyTaskJournal(applied, c.records);
        Save(applied.Rows(), whole);

        QSet<QString> stored;
        for (const TaskRow& row : applied.Rows())
            stored.insert(row.TaskUID());
        // The log is cleared so the check below sees only this load's messages.
        log_.clear();
        const std::unique_ptr<TZB_Main> fromJournal = Load(replayed);
        // The replay message must report exactly as many changes as records were written. For
        // example, "a deleted row written again" must report 2, which shows the journal was read
        // rather than skipped.
        ASSERT_TRUE(log_.contains(
            u"DB Journal: %1 changes made since the last whole save replayed"_s.arg(c.records.size())))
            << log_.join(u'\n').toStdString();
        const std::unique_ptr<TZB_Main> fromFile = Load(whole);
        const QStringList expected = Tasks(*fromFile, stored);
        // Every saved row, repeated identifiers included, must come back as one task.
        ASSERT_EQ(expected.size(), applied.RowCount());
        // QStringList equality also compares order, so the replayed load must keep the row order
        // of the whole save.
        EXPECT_EQ(Tasks(*fromJournal, stored), expected);
    }
}

} // namespace
