#pragma once

#include "core/database/TaskJournal.h"
#include "core/database/TaskTable.h"
#include "core/log/Log.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/TaskStore.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/support/DateAt.h"
#include "tests/support/ScopedLabelPack.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

// A store whose database file sits in a temporary folder (not yet loaded), installed as the
// program's one store, on a fake clock, with its log lines and settings saves recorded.
class TempStoreFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetAppTextsEn();
        TaskStore = &store_;
        SetLogSink([this](const QString& line) { log_.append(line); });
        SetSettingsSaveHandler([this](TSaveSettings kind) { queued_.push_back(kind); });
        store_.SetDatabase(DbPath(), false);
    }

    void TearDown() override {
        SetLogSink({});
        SetSettingsSaveHandler({});
        TaskStore = nullptr;
    }

    QString DataFolder() const { return dir_.filePath(QStringLiteral("data")); }
    QString DbPath() const { return DataFolder() + QStringLiteral("/zb_Tasks.xml"); }

    TZB_Task& TaskAt(std::size_t index) { return *store_.fItems.at(index); }

    // A database file of these rows, written as the program writes one.
    void WriteDb(const QList<TaskRow>& rows) const {
        QDir().mkpath(DataFolder());
        TaskTable table;
        for (const TaskRow& row : rows)
            table.AppendRow(row);
        ASSERT_TRUE(table.Save(DbPath()));
    }

    // Waits for the store's writes to reach the file and reports them (logs, the file mark), as
    // anything reading the file while the program runs does first.
    void Flush() { store_.WaitForDatabaseWrites(); }

    // What is stored so far (after the writes in flight): the file with its journal replayed, as
    // the next start reads it.
    TaskTable FileTable() {
        Flush();
        TaskTable table;
        EXPECT_EQ(table.Load(DbPath()).result, TaskTable::LoadResult::Loaded);
        if (QFile journal(TaskJournalPath(DbPath())); journal.open(QIODevice::ReadOnly)) {
            const TaskJournalContent content =
                ReadTaskJournal(journal.readAll(), TaskJournalBase::OfFile(DbPath()));
            EXPECT_TRUE(content.status == TaskJournalContent::Status::Read ||
                        content.status == TaskJournalContent::Status::Empty);
            EXPECT_EQ(content.ignoredBytes, 0);
            ApplyTaskJournal(table, content.records);
        }
        return table;
    }

    // The file loaded into a second store, as the next start of the program would.
    std::unique_ptr<TZB_Main> Reloaded() {
        Flush();
        auto other = std::make_unique<TZB_Main>();
        TaskStore = other.get();
        other->SetDatabase(DbPath(), false);
        other->LoadDatabase();
        TaskStore = &store_;
        return other;
    }

    QTemporaryDir dir_;
    FakeClock clock_{At(2024, 3, 14, 10, 20, 30, 456)};
    ScopedClock useClock_{clock_};
    ScopedLabelPack labels_; // outlives the tasks that point at its labels
    TZB_Main store_;
    QStringList log_;
    std::vector<TSaveSettings> queued_;
};
