/*
 * Tests how the task store loads and saves its XML task database, using the temporary-store
 * fixture. Each test writes rows or raw bytes as the database file, calls LoadDatabase, and then
 * checks the loaded tasks, the log lines and the file's bytes after later saves. Parameterised
 * suites run one test body over unreadable files, inflation sizes, damaged values columns and
 * damaged attempts columns. PrintTo and a lambda give each case a readable name. Before each test
 * the fixture clears process-wide flags that other tests set, so results do not depend on the
 * order the tests run in.
 */
#include "core/database/StreamCompression.h"
#include "core/database/TaskSData.h"
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/TaskStore.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "tests/support/DateAt.h"
#include "tests/support/ScopedFileSizeLimit.h"
#include "tests/support/TempStoreFixture.h"
#include "tests/support/Utf8Text.h"

#include "tests/support/TaskColumnText.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using column_text::SDataOf;
using column_text::Zip;

// Expects DecompressStream to return false, so a true return fails the calling test, while
// whatever text came out is still returned for further checks.
QByteArray Unzip(const QByteArray& stream) {
    QByteArray text;
    EXPECT_FALSE(DecompressStream(stream, text));
    return text;
}

// The quickest zlib stream, for inputs too large for the default level to be quick.
QByteArray FastZip(const QByteArray& text) {
    // compressBound gives the largest output compress2 can produce for this input, so the buffer
    // never overflows; it is trimmed to the real size afterwards.
    QByteArray stream(static_cast<qsizetype>(compressBound(static_cast<uLong>(text.size()))),
                      Qt::Uninitialized);
    // Goes in as the buffer's capacity and comes back from compress2 as the number of bytes
    // written.
    auto size = static_cast<uLongf>(stream.size());
    // Level 1 is zlib's fastest level; callers pass inputs of tens of megabytes, or tens of
    // thousands of lines.
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(stream.data()), &size,
                        reinterpret_cast<const Bytef*>(text.constData()), static_cast<uLong>(text.size()), 1),
              Z_OK);
    // Drops the unused tail of the buffer, so the stream ends at zlib's trailer and holds no stray
    // bytes.
    stream.resize(static_cast<qsizetype>(size));
    return stream;
}

// Builds a task row from raw column bytes; the empty defaults stand for a task with no attempts
// and no note.
TaskRow Row(const QString& uid, const QByteArray& sdata, const QByteArray& attData = {},
            const QByteArray& memo = {}) {
    TaskRow row(uid);
    row.SetSData(sdata);
    row.SetAttData(attData);
    row.SetMemo(memo);
    return row;
}

// All 256 byte values in order, zero included, used both as binary note content that must
// round-trip and as file content that cannot parse.
QByteArray AllByteValues() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(static_cast<char>(i));
    return bytes;
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare the same.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and every byte was written; WriteOnly truncates any file already
// there.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Appends at the end of fAttempts without sorting; the store reorders attempts itself when it
// saves.
TZB_Attempt* AddAttempt(TZB_Task& task, DateTime begin, std::int32_t seconds) {
    auto attempt = std::make_unique<TZB_Attempt>();
    attempt->dtBegin = begin;
    attempt->iAllSec = seconds;
    task.fAttempts.push_back(std::move(attempt));
    return task.fAttempts.back().get();
}

// The temporary store, its database not yet loaded and its failure flags clear.
class TaskDatabaseTest : public TempStoreFixture {
protected:
    // DBCreateFailed and DBOpenFailed are globals that tests below set on purpose, so each test
    // starts with both cleared.
    void SetUp() override {
        DBCreateFailed = false;
        DBOpenFailed = false;
        // An emergency restore earlier in the run leaves the program's "save nothing more" set.
        NoSaveOnClose = false;
        TempStoreFixture::SetUp();
    }
};

// --- the file ---

TEST_F(TaskDatabaseTest, NewFolderGetsTheTemplateAndLoadingLeavesItAlone) {
    // The folder holds no file, so loading creates the database from the template bytes and finds
    // no tasks.
    store_.LoadDatabase();

    EXPECT_EQ(ReadFile(DbPath()), TaskTable::TemplateBytes());
    EXPECT_TRUE(store_.fItems.empty());
    EXPECT_FALSE(DBCreateFailed);
    EXPECT_FALSE(store_.DatabaseUnreadable());
    // All group and other permission bits: the folder and the file must carry none of them, only
    // owner bits.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_FALSE(QFileInfo(DataFolder()).permissions() & others);
    EXPECT_FALSE(QFileInfo(DbPath()).permissions() & others);
    // The backup folder is a Backup subfolder beside the database, and loading creates it.
    EXPECT_EQ(store_.fBackupFolder, DataFolder() + u"/Backup/"_s);
    EXPECT_TRUE(QFileInfo(store_.fBackupFolder).isDir());

    // Even a forced save with no tasks leaves the template bytes exactly as they were.
    store_.fNeedSaveTasks = true;
    store_.SaveAllTasks();
    EXPECT_EQ(ReadFile(DbPath()), TaskTable::TemplateBytes());
}

TEST_F(TaskDatabaseTest, FolderThatCannotBeMadeMarksTheCreateFailure) {
    // A plain file stands where the database's folder would go, so the folder cannot be created.
    const QString blocker = dir_.filePath(u"blocked"_s);
    ASSERT_TRUE(WriteFile(blocker, "a file where the folder should be"));
    // Passing false here writes nothing at once, in contrast with the redirect test below, which
    // passes true.
    store_.SetDatabase(blocker + u"/zb_Tasks.xml"_s, false);
    store_.LoadDatabase();
    EXPECT_TRUE(DBCreateFailed);
    EXPECT_TRUE(store_.fItems.empty());
}

TEST_F(TaskDatabaseTest, RedirectedDatabaseIsWrittenToItsNewFileAtOnce) {
    // One task is loaded first so the redirect has a row to carry to the new file.
    WriteDb({Row(u"TSK1"_s, SDataOf(R"({"Title":"A"})"))});
    store_.LoadDatabase();
    const QString copy = dir_.filePath(u"copy/zb_Tasks.xml"_s);
    // Passing true writes the table that is already loaded to the new path; Flush runs before
    // anything reads the file.
    store_.SetDatabase(copy, true);
    Flush();

    // The backup folder follows the database to its new location.
    EXPECT_EQ(store_.fBackupFolder, dir_.filePath(u"copy/Backup/"_s));
    TaskTable written;
    // A separate TaskTable reads the copy, independently of the store.
    ASSERT_EQ(written.Load(copy).result, TaskTable::LoadResult::Loaded);
    ASSERT_EQ(written.RowCount(), 1);
    EXPECT_EQ(written.RowAt(0).TaskUID(), u"TSK1"_s);
}

TEST_F(TaskDatabaseTest, BackupFolderThatCannotBeMadeIsLogged) {
    const QString folder = dir_.filePath(u"other"_s);
    QDir().mkpath(folder);
    // A file named Backup blocks the backup folder from being created.
    ASSERT_TRUE(WriteFile(folder + u"/Backup"_s, "a file in the way"));
    store_.SetDatabase(folder + u"/zb_Tasks.xml"_s, false);
    // Setting the database alone logs the failure, exactly once; no load is needed.
    EXPECT_EQ(log_.count(u"DB Set DB 1"_s), 1);
}

TEST_F(TaskDatabaseTest, DeclarationOnItsOwnShortLineLoads) {
    QDir().mkpath(DataFolder());
    // The SData attribute holds the compressed values as Base64 text, which is how rows store it
    // in the file.
    const QByteArray row =
        R"(<ROW TaskUID="TSK1" SData=")" + SDataOf(R"({"Title":"Short"})").toBase64() + R"("/>)";
    // The XML declaration stands on a short line of its own, ended by CRLF, before the packet.
    ASSERT_TRUE(WriteFile(DbPath(), "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
                                    "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS/></METADATA><ROWDATA>" +
                                        row + "</ROWDATA></DATAPACKET>\r\n"));
    store_.LoadDatabase();

    ASSERT_FALSE(store_.DatabaseUnreadable());
    ASSERT_EQ(store_.fItems.size(), 1u);
    EXPECT_EQ(TaskAt(0).fTitle, u"Short"_s);
}

// bytes is a function so each case builds its file content only when its test runs.
struct UnreadableCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

// Gives gtest the case's name for failure messages, instead of a dump of the struct's bytes.
void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnreadableDatabaseTest : public TaskDatabaseTest,
                               public ::testing::WithParamInterface<UnreadableCase> {};

// Each case's bytes become the whole database file, and that file must survive every call below
// unchanged.
TEST_P(UnreadableDatabaseTest, IsNeitherLoadedNorWrittenOver) {
    QDir().mkpath(DataFolder());
    const QByteArray bytes = GetParam().bytes();
    ASSERT_TRUE(WriteFile(DbPath(), bytes));

    store_.LoadDatabase();
    EXPECT_TRUE(store_.DatabaseUnreadable());
    EXPECT_TRUE(store_.fItems.empty());

    // Nothing the program does before the user answers may touch the file.
    TZB_TaskSettings request;
    request.Title = u"New"_s;
    // In a readable database, each of these calls would write the file; here the file must still
    // equal the bytes written at the start.
    TZB_Task* created = store_.CreateNewTask(request);
    store_.fNeedSaveTasks = true;
    store_.SaveAllTasks();
    store_.ApplyDB();
    store_.DeleteTasks({created});
    store_.WriteNewDB();
    EXPECT_EQ(ReadFile(DbPath()), bytes);
}

// The last lambda turns each case's name into the test's suffix, for example
// Files/UnreadableDatabaseTest.IsNeitherLoadedNorWrittenOver/Truncated.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableDatabaseTest,
    ::testing::Values(UnreadableCase{"Empty", [] { return QByteArray(); }},
                      UnreadableCase{"Truncated",
                                     [] {
                                         // A valid one-row file cut to its first half, so the
                                         // packet ends partway through.
                                         TaskTable table;
                                         table.AppendRow(Row(u"TSK1"_s, SDataOf(R"({"Title":"A"})")));
                                         const QByteArray whole = table.ToBytes();
                                         return whole.left(whole.size() / 2);
                                     }},
                      UnreadableCase{"Binary", [] { return AllByteValues().repeated(4); }},
                      UnreadableCase{"EntityInDtd",
                                     [] {
                                         // An internal DTD declares an entity that is used as the
                                         // task identifier; the file must be treated as unreadable
                                         // rather than have the entity expanded.
                                         return QByteArray(
                                             R"(<?xml version="1.0" standalone="yes"?>  )"
                                             R"(<!DOCTYPE DATAPACKET [<!ENTITY uid "TSK1">]>)"
                                             R"(<DATAPACKET Version="2.0"><METADATA><FIELDS/></METADATA>)"
                                             R"(<ROWDATA><ROW TaskUID="&uid;"/></ROWDATA></DATAPACKET>)");
                                     }}),
    [](const ::testing::TestParamInfo<UnreadableCase>& param) { return std::string(param.param.name); });

TEST_F(TaskDatabaseTest, ReplacingAnUnreadableFileKeepsItAsideAndStartsEmpty) {
    QDir().mkpath(DataFolder());
    ASSERT_TRUE(WriteFile(DbPath(), "not a database"));
    store_.LoadDatabase();
    ASSERT_TRUE(store_.DatabaseUnreadable());

    // Returns true once the old file has been moved aside and a fresh template written in its
    // place.
    ASSERT_TRUE(store_.ReplaceUnreadableDatabase());

    EXPECT_FALSE(store_.DatabaseUnreadable());
    // The kept copy's suffix comes from the fixture clock's time, 2024-03-14 10:20:30, so the name
    // is known in advance.
    EXPECT_EQ(ReadFile(DbPath() + u".unreadable-20240314102030"_s), QByteArray("not a database"));
    EXPECT_EQ(ReadFile(DbPath()), TaskTable::TemplateBytes());
    EXPECT_TRUE(store_.fItems.empty());

    TZB_TaskSettings request;
    request.Title = u"After"_s;
    store_.CreateNewTask(request);
    // After the replacement the store writes again: a new task's row reaches the file.
    EXPECT_EQ(FileTable().RowCount(), 1);
}

// Columns near their own cap, each a few kilobytes in the file: a handful loads, more than the
// file's inflation budget leaves the file unread and untouched.
struct InflationCase {
    // Name shown in test output.
    const char* name;
    // How many rows with one padded column each are written.
    int rows;
    // Whether the load should succeed or refuse the file.
    bool loads;
};

void PrintTo(const InflationCase& c, std::ostream* out) {
    *out << c.name;
}

class InflationBudgetTest : public TaskDatabaseTest, public ::testing::WithParamInterface<InflationCase> {};

TEST_P(InflationBudgetTest, BoundsWhatAllColumnsTogetherInflateTo) {
    // Fifteen MiB of spaces after the title: tiny once compressed, close to a single column's cap
    // once inflated.
    const QByteArray column = SDataOf(R"({"Title":"Padded"})" + QByteArray(15 * 1024 * 1024, ' '));
    QList<TaskRow> rows;
    for (int n = 0; n < GetParam().rows; ++n)
        rows.append(Row(u"TSK%1"_s.arg(n), column));
    WriteDb(rows);
    // Spaces compress so well that even six such rows stay under 1 MiB on disk, so only the
    // inflated total can trigger the refusal.
    ASSERT_LT(QFileInfo(DbPath()).size(), 1024 * 1024);
    const QByteArray before = ReadFile(DbPath());

    store_.LoadDatabase();

    // On success no log line may appear; on refusal there is exactly one, which names the budget.
    if (GetParam().loads) {
        EXPECT_FALSE(store_.DatabaseUnreadable());
        ASSERT_EQ(store_.fItems.size(), static_cast<size_t>(GetParam().rows));
        EXPECT_EQ(TaskAt(0).fTitle, u"Padded"_s);
        EXPECT_TRUE(log_.isEmpty()) << log_.join(u'\n').toStdString();
    } else {
        EXPECT_TRUE(store_.DatabaseUnreadable());
        EXPECT_TRUE(store_.fItems.empty());
        ASSERT_EQ(log_.size(), 1) << log_.join(u'\n').toStdString();
        EXPECT_TRUE(log_.first().startsWith(u"DB Load: the columns hold more than "_s))
            << log_.first().toStdString();
        // Nothing is written until the user has decided about the file.
        store_.SaveAllTasks();
        store_.ApplyDB();
        store_.WriteNewDB();
    }
    // The file is unchanged in both branches; on the successful load no save runs at all.
    EXPECT_EQ(ReadFile(DbPath()), before);
}

// Three rows of about 15 MiB each, about 45 MiB in all, stay within the budget; six rows, about 90
// MiB, exceed it.
INSTANTIATE_TEST_SUITE_P(Columns, InflationBudgetTest,
                         ::testing::Values(InflationCase{"WithinTheBudget", 3, true},
                                           InflationCase{"BeyondTheBudget", 6, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TaskDatabaseTest, UnreadableFileLogsWhyTheParserRefusedIt) {
    QDir().mkpath(DataFolder());
    // The ROWDATA element is never closed, and the mismatched </DATAPACKET> sits on the fourth
    // line, so the parser's error points there.
    ASSERT_TRUE(WriteFile(DbPath(), "<?xml version=\"1.0\"?>\n<DATAPACKET>\n<ROWDATA>\n</DATAPACKET>"));
    store_.LoadDatabase();
    ASSERT_TRUE(store_.DatabaseUnreadable());
    ASSERT_EQ(log_.size(), 1);
    // The single log line names the file's path and the parser's line number.
    EXPECT_TRUE(log_.first().startsWith(u"DB Load: "_s + DbPath() + u" is not a task database: line 4"_s))
        << log_.first().toStdString();
}

TEST_F(TaskDatabaseTest, FileThatCannotBeOpenedIsNeverWritten) {
    // A folder in the file's place exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(DbPath()));
    store_.LoadDatabase();
    // A file that exists but cannot be opened sets DBOpenFailed and yields no tasks.
    EXPECT_TRUE(DBOpenFailed);
    EXPECT_TRUE(store_.fItems.empty());

    // With the folder gone a write would now succeed, so the test checks that the store still
    // refuses to write.
    ASSERT_TRUE(QDir().rmdir(DbPath()));
    TZB_TaskSettings request;
    request.Title = u"New"_s;
    store_.CreateNewTask(request);
    store_.SaveAllTasks();
    store_.ApplyDB();
    store_.WriteNewDB();
    // No file appears, and the refusal is logged with its reason.
    EXPECT_FALSE(QFileInfo::exists(DbPath()));
    EXPECT_TRUE(log_.contains(u"DB Try to write: the file could not be read, so it is not written over"_s))
        << log_.join(u'\n').toStdString();
}

// --- tasks in and out ---

TEST_F(TaskDatabaseTest, EveryValueOfATaskSurvivesSaveAndLoad) {
    store_.LoadDatabase();
    TZB_TaskSettings request;
    // Cyrillic text, quotes, a backslash and a long dash test both the JSON escaping and UTF-8
    // handling in the values column.
    request.Title = S("Отчёт \"квартал\" \\ 2024 — итог");
    request.Client = u"CLG20240101000000123"_s;
    request.Category = u"CTG20240101000000456"_s;
    request.Link = u"https://example.com/report?id=7"_s;
    request.PlanToComplete = At(2024, 4, 1, 18, 30);
    request.TimeLimit = 90;
    request.TaskRepeat = tsk_rp_Weekly;
    request.Important = true;
    request.DontStopOnIdle = true;
    request.DontSync = true;
    request.SetMemo = true;
    // All 256 byte values in the note show that the memo column keeps binary bytes exactly.
    request.SetMemoMS = AllByteValues();
    TZB_Task* task = store_.CreateNewTask(request);
    task->fDescription = S("Первая строка\nвторая\tстрока");
    task->fGroupID = u"GRP20240101000000001"_s;
    // A label string that is set here and must come back identical after the reload.
    task->LabelColor_SimpleFromStr(u"010000000000000000000000000001");
    {
        // Two check lists: one with a ticked item that has an ID and an unticked item without one,
        // and one with no items. This covers a missing ID and an empty item list.
        auto list = std::make_unique<TZB_CheckList>();
        list->SetTitle(S("Подготовка 😀"));
        list->ID = u"list-1"_s;
        auto done = std::make_unique<TZB_CheckItem>();
        done->SetTitle(S("Собрать данные"));
        done->ID = u"item-1"_s;
        done->IsChecked = true;
        auto open = std::make_unique<TZB_CheckItem>();
        open->SetTitle(u"Check"_s);
        list->Items.push_back(std::move(done));
        list->Items.push_back(std::move(open));
        task->fCheckLists.push_back(std::move(list));
        auto empty = std::make_unique<TZB_CheckList>();
        empty->SetTitle(u"Empty"_s);
        task->fCheckLists.push_back(std::move(empty));
    }
    AddAttempt(*task, At(2024, 3, 10, 9), 3600);
    // An edited attempt with every optional field set: modified time, default begin, default
    // seconds and the manual flag.
    TZB_Attempt* edited = AddAttempt(*task, At(2024, 3, 12, 14), 1800);
    edited->SetModifiedAt(At(2024, 3, 12, 15));
    edited->SetDefBegin(At(2024, 3, 12, 13, 55));
    edited->SetDefSeconds(1500);
    edited->bManualAdd = true;
    // A deleted attempt is still saved and read back, flag included.
    AddAttempt(*task, At(2024, 3, 13, 8), 600)->bDeleted = true;
    // Starting the task adds a fourth, running attempt; advancing the clock 95 seconds and
    // updating gives it iAllSec 95.
    store_.StartTask(task);
    clock_.AdvanceSeconds(95);
    store_.UpdateActiveTaskTime();
    // Marks both the task and the store as needing a save, so SaveAllTasks writes this task.
    task->fNeedToSave = true;
    store_.fNeedSaveTasks = true;
    store_.SaveAllTasks();

    // A second store reads the written file, so these checks see only what reached the disk.
    const auto loaded = Reloaded();
    ASSERT_EQ(loaded->fItems.size(), 1u);
    const TZB_Task& back = *loaded->fItems[0];
    EXPECT_EQ(back.fUID, task->fUID);
    EXPECT_EQ(back.fTitle, task->fTitle);
    EXPECT_EQ(back.fClient, task->fClient);
    EXPECT_EQ(back.fCategory, task->fCategory);
    // The creation stamp is the fixture clock's time at the moment CreateNewTask ran.
    EXPECT_EQ(back.fDT_Created, At(2024, 3, 14, 10, 20, 30));
    EXPECT_FALSE(back.fCompleted);
    // An uncompleted task reads back with a zero completion date.
    EXPECT_TRUE(back.fDT_Completed.IsZero());
    EXPECT_TRUE(back.fImportant);
    EXPECT_TRUE(back.fDontStopOnIdle);
    EXPECT_TRUE(back.fDontSync);
    EXPECT_EQ(back.fPlanToComplete, At(2024, 4, 1, 18, 30));
    EXPECT_EQ(back.fTimeLimit, 90);
    EXPECT_EQ(back.fTaskRepeat, tsk_rp_Weekly);
    EXPECT_EQ(back.fDescription, task->fDescription);
    EXPECT_EQ(back.fLink, task->fLink);
    // Never set by the test; the reloaded task reports it for a well-formed URL.
    EXPECT_EQ(back.fLinkType, lnk_Valid);
    EXPECT_EQ(back.fGroupID, task->fGroupID);
    EXPECT_FALSE(back.fIsTrelloTask);
    EXPECT_EQ(back.LabelColor_SimpleToStr(), u"010000000000000000000000000001"_s);
    EXPECT_TRUE(back.fHaveMemo);
    EXPECT_EQ(back.fMS_Memo, AllByteValues());

    ASSERT_EQ(back.fCheckLists.size(), 2u);
    const TZB_CheckList& list = *back.fCheckLists[0];
    EXPECT_EQ(list.Title(), S("Подготовка 😀"));
    EXPECT_EQ(list.ID, u"list-1"_s);
    ASSERT_EQ(list.Items.size(), 2u);
    EXPECT_EQ(list.Items[0]->Title(), S("Собрать данные"));
    EXPECT_EQ(list.Items[0]->ID, u"item-1"_s);
    EXPECT_TRUE(list.Items[0]->IsChecked);
    EXPECT_EQ(list.Items[1]->Title(), u"Check"_s);
    EXPECT_TRUE(list.Items[1]->ID.isEmpty());
    EXPECT_FALSE(list.Items[1]->IsChecked);
    EXPECT_EQ(back.fCheckLists[1]->Title(), u"Empty"_s);
    EXPECT_TRUE(back.fCheckLists[1]->Items.empty());
    // Totals across all check lists: two items, one of them ticked.
    EXPECT_EQ(back.fChkLst_All, 2);
    EXPECT_EQ(back.fChkLst_Completed, 1);

    // Memory holds the oldest first after loading; the running attempt carries its seconds.
    ASSERT_EQ(back.fAttempts.size(), 4u);
    // After the save the in-memory task holds its attempts newest first, while the reloaded one
    // holds them oldest first, so loaded index i matches saved index count-1-i.
    const size_t count = task->fAttempts.size();
    for (size_t i = 0; i < count; ++i) {
        const TZB_Attempt& saved = *task->fAttempts[count - 1 - i];
        const TZB_Attempt& read = *back.fAttempts[i];
        EXPECT_EQ(read.dtBegin, saved.dtBegin) << i;
        EXPECT_EQ(read.iAllSec, saved.iAllSec) << i;
        EXPECT_EQ(read.ModifiedAt(), saved.ModifiedAt()) << i;
        EXPECT_EQ(read.DefBegin(), saved.DefBegin()) << i;
        EXPECT_EQ(read.DefSeconds(), saved.DefSeconds()) << i;
        EXPECT_EQ(read.bDeleted, saved.bDeleted) << i;
        EXPECT_EQ(read.bManualAdd, saved.bManualAdd) << i;
    }
    // The last attempt, oldest first, is the running one, begun at the clock's time.
    EXPECT_EQ(back.fAttempts[3]->dtBegin, At(2024, 3, 14, 10, 20, 30));
    EXPECT_EQ(back.fAttempts[3]->iAllSec, 95);
    // 3600 + 1800 + 95 = 5495; the deleted attempt's 600 seconds are not counted.
    EXPECT_EQ(back.fAllSec, 3600 + 1800 + 95);
}

TEST_F(TaskDatabaseTest, SDataIsWrittenWithItsKeysInOrder) {
    TZB_Task task;
    task.fTitle = S("Tâche \"x\" \\ \x01");
    task.fDT_Created = At(2024, 3, 14, 10, 20, 30);
    auto list = std::make_unique<TZB_CheckList>();
    list->SetTitle(u"L"_s);
    list->ID = u"x"_s;
    auto ticked = std::make_unique<TZB_CheckItem>();
    ticked->ID = u"i"_s;
    ticked->SetTitle(u"a"_s);
    ticked->IsChecked = true;
    auto plain = std::make_unique<TZB_CheckItem>();
    plain->SetTitle(u"b"_s);
    list->Items.push_back(std::move(ticked));
    list->Items.push_back(std::move(plain));
    task.fCheckLists.push_back(std::move(list));
    auto empty = std::make_unique<TZB_CheckList>();
    empty->SetTitle(u"E"_s);
    task.fCheckLists.push_back(std::move(empty));

    const QByteArray expected =
        "\xEF\xBB\xBF"
        R"({"Title":"T)"
        "\xC3\xA2"
        R"(che \"x\" \\ \u0001","Client":"CLG0","Category":"CTG0","Created":"20240314102030",)"
        R"("Completed":"18991230000000","IsImportant":false,"DontStopOnIdle":false,)"
        R"("PlanToComplete":"18991230000000","TimeLimit":"0","Description":"","Link":"","DontSync":false,)"
        R"("LabelColor":"000000000000000000000000000000","IsTrelloTask":false,"GroupID":"","TaskRepeat":"0",)"
        R"("CheckLists":[{"Title":"L","ID":"x","Items":[{"ID":"i","Title":"a","IsChecked":true},)"
        R"({"Title":"b","IsChecked":false}]},{"Title":"E"}]})"
        "\r\n";
    // The plain-text form must match the expected bytes exactly.
    EXPECT_EQ(TaskSDataText(task), expected);
    // The stream form is the same text, compressed.
    EXPECT_EQ(Unzip(TZB_Main::WriteTaskSDataToStream(task)), expected);
}

struct SDataCase {
    const char* name;
    QByteArray json;
    // Runs inside the test body, so its expectations count toward that case.
    std::function<void(const TZB_Task&)> check;
};

void PrintTo(const SDataCase& c, std::ostream* out) {
    *out << c.name;
}

class SDataReadTest : public TaskDatabaseTest, public ::testing::WithParamInterface<SDataCase> {};

// Each case is a well-formed column, so whatever it holds, the load must log nothing.
TEST_P(SDataReadTest, ReadsTheKey) {
    WriteDb({Row(u"TSK1"_s, SDataOf(GetParam().json))});
    store_.LoadDatabase();
    ASSERT_EQ(store_.fItems.size(), 1u);
    GetParam().check(TaskAt(0));
    EXPECT_EQ(log_.size(), 0) << log_.join(u'\n').toStdString();
}

// Rules read: the legacy sync key applies only when DontSync is missing; a repeat of 3 gives none;
// TimeLimit is read from a number but not from words. An empty title becomes "-", titles are cut
// to 230 characters and descriptions to 100. A zero or empty Created takes the clock time, and the
// plan is cut to minutes. A lone byte that is not valid UTF-8 is read from a single-byte code
// page.
INSTANTIATE_TEST_SUITE_P(
    Keys, SDataReadTest,
    ::testing::Values(
        SDataCase{"LegacyDontSyncWithTrello", R"({"DontSyncWithTrello":true})",
                  [](const TZB_Task& task) { EXPECT_TRUE(task.fDontSync); }},
        SDataCase{"DontSyncWinsOverLegacyKey", R"({"DontSync":false,"DontSyncWithTrello":true})",
                  [](const TZB_Task& task) { EXPECT_FALSE(task.fDontSync); }},
        SDataCase{"RepeatThreeIsNone", R"({"TaskRepeat":"3"})",
                  [](const TZB_Task& task) { EXPECT_EQ(task.fTaskRepeat, tsk_rp_None); }},
        SDataCase{"RepeatTwoIsMonthly", R"({"TaskRepeat":"2"})",
                  [](const TZB_Task& task) { EXPECT_EQ(task.fTaskRepeat, tsk_rp_Monthly); }},
        SDataCase{"TimeLimitAsNumber", R"({"TimeLimit":45})",
                  [](const TZB_Task& task) { EXPECT_EQ(task.fTimeLimit, 45); }},
        SDataCase{"TimeLimitNotANumber", R"({"TimeLimit":"soon"})",
                  [](const TZB_Task& task) { EXPECT_EQ(task.fTimeLimit, 0); }},
        SDataCase{"EmptyTitle", R"({"Title":""})",
                  [](const TZB_Task& task) { EXPECT_EQ(task.fTitle, u"-"_s); }},
        SDataCase{"TitleOf231Characters", R"({"Title":")" + QByteArray(230, 'a') + R"(b"})",
                  [](const TZB_Task& task) { EXPECT_EQ(task.fTitle, QString(230, u'a')); }},
        SDataCase{"DescriptionCutTo100", R"({"Description":")" + QByteArray(150, 'd') + R"("})",
                  [](const TZB_Task& task) { EXPECT_EQ(task.fDescription.size(), 100); }},
        SDataCase{"ZeroCreatedIsNow", R"({"Created":"18991230000000"})",
                  [](const TZB_Task& task) { EXPECT_EQ(task.fDT_Created, At(2024, 3, 14, 10, 20, 30)); }},
        SDataCase{"EmptyCreatedIsNow", R"({"Created":""})",
                  [](const TZB_Task& task) { EXPECT_EQ(task.fDT_Created, At(2024, 3, 14, 10, 20, 30)); }},
        SDataCase{"CompletedStamp", R"({"Completed":"20240301080000"})",
                  [](const TZB_Task& task) {
                      // A non-zero Completed stamp alone marks the task completed.
                      EXPECT_TRUE(task.fCompleted);
                      EXPECT_EQ(task.fDT_Completed, At(2024, 3, 1, 8));
                  }},
        SDataCase{"PlanCutToMinutes", R"({"PlanToComplete":"20240315123456"})",
                  [](const TZB_Task& task) { EXPECT_EQ(task.fPlanToComplete, At(2024, 3, 15, 12, 34)); }},
        SDataCase{"WrongTypesLeaveDefaults", R"({"Title":7,"IsImportant":"yes","Client":null})",
                  [](const TZB_Task& task) {
                      // A number for Title, text for a boolean and null for Client each leave that
                      // field's default, with no log line.
                      EXPECT_EQ(task.fTitle, u"-"_s);
                      EXPECT_FALSE(task.fImportant);
                      EXPECT_EQ(task.fClient, u"CLG0"_s);
                  }},
        SDataCase{"SingleByteCodePage", "{\"Title\":\"Caf\xE9\"}",
                  [](const TZB_Task& task) { EXPECT_EQ(task.fTitle, S("Café")); }},
        SDataCase{"CheckListsWithGaps",
                  R"({"CheckLists":[{"Items":[{"Title":"a","IsChecked":true},{"ID":"x"}]},)"
                  R"({"Title":")" +
                      QByteArray(300, 'c') + R"(","ID":"L"}]})",
                  [](const TZB_Task& task) {
                      ASSERT_EQ(task.fCheckLists.size(), 2u);
                      const TZB_CheckList& first = *task.fCheckLists[0];
                      // A list without a Title takes "-"; without an ID it stays empty.
                      EXPECT_EQ(first.Title(), u"-"_s);
                      EXPECT_TRUE(first.ID.isEmpty());
                      ASSERT_EQ(first.Items.size(), 2u);
                      EXPECT_TRUE(first.Items[0]->IsChecked);
                      EXPECT_EQ(first.Items[1]->Title(), u"-"_s);
                      EXPECT_EQ(first.Items[1]->ID, u"x"_s);
                      // 300 characters are cut to 252 plus three dots, 255 in all.
                      EXPECT_EQ(task.fCheckLists[1]->Title(), QString(252, u'c') + u"..."_s);
                      EXPECT_EQ(task.fCheckLists[1]->ID, u"L"_s);
                      // Two items across both lists, one of them ticked.
                      EXPECT_EQ(task.fChkLst_All, 2);
                      EXPECT_EQ(task.fChkLst_Completed, 1);
                  }}),
    [](const ::testing::TestParamInfo<SDataCase>& param) { return std::string(param.param.name); });

struct DamagedSDataCase {
    const char* name;
    std::function<QByteArray()> sdata;
    const char* title; // what stands whole before the damage gives
};

void PrintTo(const DamagedSDataCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedSDataTest : public TaskDatabaseTest, public ::testing::WithParamInterface<DamagedSDataCase> {};

// A values column that does not read whole gives the task what stands whole before the fault and
// defaults for the rest, says so, and a save of the task's attempts leaves the stored bytes alone.
TEST_P(DamagedSDataTest, LoadsWhatStandsWholeAndKeepsTheStoredColumn) {
    // TSK1 gets the damaged column and one attempt; TSK2 is sound, so the load visibly goes on
    // past the damaged row.
    const QByteArray stored = GetParam().sdata();
    WriteDb({Row(u"TSK1"_s, stored, Zip("20240310090000|60|\r\n")),
             Row(u"TSK2"_s, SDataOf(R"({"Title":"Fine"})"))});
    const QByteArray before = ReadFile(DbPath());
    store_.LoadDatabase();

    ASSERT_EQ(store_.fItems.size(), 2u);
    TZB_Task& damaged = TaskAt(0);
    EXPECT_EQ(damaged.fTitle, QString::fromUtf8(GetParam().title));
    EXPECT_EQ(damaged.fClient, u"CLG0"_s);
    EXPECT_EQ(damaged.fCategory, u"CTG0"_s);
    // Created stays zero here, whereas a sound column with a zero Created takes the clock time.
    EXPECT_TRUE(damaged.fDT_Created.IsZero());
    EXPECT_TRUE(damaged.fCheckLists.empty());
    EXPECT_EQ(damaged.fAttempts.size(), 1u);
    EXPECT_EQ(TaskAt(1).fTitle, u"Fine"_s);
    // The log wording depends on whether anything was recovered; a title of "-" is what marks a
    // case that recovered nothing.
    const QString recovered = QString::fromUtf8(GetParam().title) == u"-"_s
                                  ? u"nothing recovered"_s
                                  : u"the values before the damage recovered"_s;
    EXPECT_EQ(log_, QStringList{u"TSK Load SData: task TSK1: "_s + recovered +
                                u"; the stored column is kept until the task's values change"_s});
    // Loading leaves the file untouched, despite the damage.
    EXPECT_EQ(ReadFile(DbPath()), before);

    // A change to the attempts through ModifiedTask saves the row but must leave the damaged SData
    // bytes exactly as stored.
    AddAttempt(damaged, At(2024, 3, 11, 9), 30);
    store_.ModifiedTask(&damaged, At(2024, 3, 11, 10));
    store_.SaveAllTasks();
    EXPECT_EQ(FileTable().RowAt(0).SData(), stored);
}

// NotCompressed and ZlibBomb fail before any JSON is read, and the bomb inflates 20 MiB, more than
// one column may hold. NotJson and JsonArray give no object at all. Truncated, UnclosedObject and
// CutInsideAValue keep the values written before the cut.
INSTANTIATE_TEST_SUITE_P(
    Columns, DamagedSDataTest,
    ::testing::Values(
        DamagedSDataCase{"NotCompressed", [] { return QByteArray("plain bytes"); }, "-"},
        DamagedSDataCase{"Truncated", [] { return SDataOf(R"({"Title":"Cut"})").chopped(4); }, "Cut"},
        DamagedSDataCase{"NotJson", [] { return SDataOf("hello"); }, "-"},
        DamagedSDataCase{"JsonArray", [] { return SDataOf("[1,2]"); }, "-"},
        DamagedSDataCase{"UnclosedObject", [] { return SDataOf(R"({"Title":"x")"); }, "x"},
        DamagedSDataCase{"CutInsideAValue",
                         [] { return SDataOf(R"({"Title":"Kept","IsImportant":false,"Link":"htt)"); },
                         "Kept"},
        DamagedSDataCase{"ZlibBomb", [] { return FastZip(QByteArray(20 * 1024 * 1024, ' ')); }, "-"}),
    [](const ::testing::TestParamInfo<DamagedSDataCase>& param) { return std::string(param.param.name); });

// Letters that Deflate cannot shrink much, so a byte flipped in the middle of the stream lands
// well after the values written before them.
QByteArray Letters(int count) {
    // A fixed-seed linear congruential generator, so the text is identical on every run yet
    // compresses poorly.
    QByteArray text;
    std::uint32_t state = 12345;
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined; bits 16 and above then
        // pick one of 26 letters.
        state = state * 1103515245u + 12345u;
        text.append(static_cast<char>('a' + (state >> 16) % 26));
    }
    return text;
}

// One flipped byte in a task's values stream: the title and what stands before the damage come
// back, a start and a stop of the task and a reload keep the stored bytes, and an edit writes the
// recovered values with it.
TEST_F(TaskDatabaseTest, FlippedByteInTheValuesKeepsTheTitleThroughARunAndAReloadUntilAnEdit) {
    QByteArray stored =
        SDataOf(R"({"Title":"Quarterly report","Client":"CLX1","Category":"CTY1",)"
                R"("Created":"20240301090000","Completed":"00000000000000","IsImportant":true,)"
                R"("Description":")" +
                Letters(3000) + R"(","Link":"https://example.org/x"})");
    // Flipping bit 0x10 of the middle byte damages the stream inside the 3000-letter description,
    // after the title, client, category, created stamp and important flag.
    stored[stored.size() / 2] = static_cast<char>(stored[stored.size() / 2] ^ 0x10);
    WriteDb({Row(u"TSK1"_s, stored)});
    store_.LoadDatabase();
    TZB_Task& task = TaskAt(0);
    EXPECT_EQ(task.fTitle, u"Quarterly report"_s);
    EXPECT_EQ(task.fClient, u"CLX1"_s);
    EXPECT_EQ(task.fCategory, u"CTY1"_s);
    EXPECT_EQ(task.fDT_Created, At(2024, 3, 1, 9));
    EXPECT_TRUE(task.fImportant);

    // A run adds and saves an attempt, which must not rewrite the damaged values column.
    store_.StartTask(&task);
    clock_.AdvanceSeconds(90);
    store_.StopActiveTask(false);
    store_.SaveAllTasks();
    EXPECT_EQ(FileTable().RowAt(0).SData(), stored) << "a run leaves the stored values alone";
    {
        const auto reloaded = Reloaded();
        const TZB_Task& back = *reloaded->fItems.at(0);
        EXPECT_EQ(back.fTitle, u"Quarterly report"_s);
        EXPECT_EQ(back.fClient, u"CLX1"_s);
        // Only the new run's 90 seconds count, since the stored row held no attempts.
        EXPECT_EQ(back.fAllSec, 90);
    }

    // An edit of the values writes them anew, from what was recovered plus the new title.
    task.fTitle = u"Quarterly report, checked"_s;
    task.fNeedToSave = true;
    store_.fNeedSaveTasks = true;
    store_.SaveAllTasks();
    const QByteArray written = FileTable().RowAt(0).SData();
    EXPECT_NE(written, stored);
    const QByteArray text = Unzip(written);
    EXPECT_TRUE(text.contains(R"("Title":"Quarterly report, checked")")) << text.constData();
    EXPECT_TRUE(text.contains(R"("Client":"CLX1")")) << text.constData();
    EXPECT_TRUE(text.contains(R"("Created":"20240301090000")")) << text.constData();
}

TEST_F(TaskDatabaseTest, DamagedStampsTakeDefaultsAndTheLoadGoesOn) {
    // Month 13, 30 February and 31 February are impossible dates: each one gives a default, TSK3
    // still loads, and each damaged task logs a line.
    WriteDb({Row(u"TSK1"_s,
                 SDataOf(R"({"Title":"A","Created":"20241399000000","PlanToComplete":"20240230120000"})"),
                 Zip("20240310090000|60|LMD=20241301000000|NMD=20240310085500|NMS=30|\r\n"
                     "20240309090000|120|\r\n")),
             Row(u"TSK2"_s, SDataOf(R"({"Title":"B","Completed":"20240231000000"})")),
             Row(u"TSK3"_s, SDataOf(R"({"Title":"C"})"))});
    store_.LoadDatabase();

    ASSERT_EQ(store_.fItems.size(), 3u);
    const TZB_Task& a = TaskAt(0);
    EXPECT_EQ(a.fTitle, u"A"_s);
    EXPECT_TRUE(a.fPlanToComplete.IsZero());
    ASSERT_EQ(a.fAttempts.size(), 2u);
    // Index 1 is the edited attempt: after a load attempts are held oldest first, and its begin on
    // 10 March is the later one.
    const TZB_Attempt& edited = *a.fAttempts[1];
    EXPECT_EQ(edited.iAllSec, 60);
    EXPECT_TRUE(edited.ModifiedAt().IsZero());
    // Only the attempt's modified stamp is damaged; its other optional values are still read.
    EXPECT_EQ(edited.DefBegin(), At(2024, 3, 10, 8, 55));
    EXPECT_EQ(edited.DefSeconds(), 30);
    EXPECT_FALSE(TaskAt(1).fCompleted);
    EXPECT_EQ(TaskAt(2).fTitle, u"C"_s);
    // One line per task, however many of its values are damaged; TSK1 has three.
    EXPECT_EQ(log_, (QStringList{u"DB damaged value in task TSK1"_s, u"DB damaged value in task TSK2"_s}));
}

// A run left going over a suspended day is longer than a day: every length that is not negative
// and fits its field is read, and a save writes it back. Only the others are damage, read as 0
// with one log line for the task.
TEST_F(TaskDatabaseTest, LengthsBeyondADayAreReadAndSavedAndOnlyNegativeOnesAreDamage) {
    // TSK1's lengths all fit a signed 32-bit field, up to 2147483647. TSK2 holds two negatives and
    // 99999999999, which does not fit.
    WriteDb({Row(u"TSK1"_s, SDataOf(R"({"Title":"A"})"),
                 Zip("20240310090000|86400|\r\n"
                     "20240309090000|90061|\r\n"
                     "20240308090000|2147483647|\r\n")),
             Row(u"TSK2"_s, SDataOf(R"({"Title":"B"})"),
                 Zip("20240310090000|3600|\r\n"
                     "20240309090000|-5|\r\n"
                     "20240308090000|-2147483648|\r\n"
                     "20240307090000|99999999999|\r\n"))});
    store_.LoadDatabase();

    ASSERT_EQ(store_.fItems.size(), 2u);
    // Summed in 64 bits: 86400 + 90061 + 2147483647 = 2147660108, more than a signed 32-bit value
    // holds.
    EXPECT_EQ(TaskAt(0).fAllSec, std::int64_t{86400} + 90061 + 2147483647);
    ASSERT_EQ(TaskAt(1).fAttempts.size(), 4u) << "damaged lengths keep their attempt";
    // Only the 3600 counts; the three damaged lengths read as 0 but keep their attempts.
    EXPECT_EQ(TaskAt(1).fAllSec, 3600);
    EXPECT_EQ(log_, QStringList{u"DB damaged value in task TSK2"_s});

    // A change to the long task's attempts writes them all back as they were.
    TZB_Task& a = TaskAt(0);
    // The added attempt is the newest, so it leads the written column, which is newest first.
    AddAttempt(a, At(2024, 3, 11, 9, 0), 60);
    store_.ModifiedTask(&a, At(2024, 3, 11, 10, 0));
    store_.SaveAllTasks();
    EXPECT_EQ(Unzip(FileTable().RowAt(0).AttData()), "20240311090000|60|\r\n"
                                                     "20240310090000|86400|\r\n"
                                                     "20240309090000|90061|\r\n"
                                                     "20240308090000|2147483647|\r\n");
    // The total after the reload is 2147660108 + 60 = 2147660168.
    EXPECT_EQ(Reloaded()->fItems.at(0)->fAllSec, std::int64_t{86400} + 90061 + 2147483647 + 60);
}

TEST_F(TaskDatabaseTest, SumsOfManyFullDaysDoNotOverflow) {
    // 25000 attempts of a full day each: more seconds than 32 bits hold.
    constexpr std::int64_t kAttempts = 25000;
    QByteArray lines;
    for (std::int64_t i = 0; i < kAttempts; ++i)
        lines += "20240314000001|86400|\r\n";
    // At 23 bytes per line the text is about 575 KB, so the fast compression level is used.
    WriteDb({Row(u"TSK1"_s, SDataOf(R"({"Title":"A"})"), FastZip(lines))});
    store_.LoadDatabase();

    ASSERT_EQ(store_.fItems.size(), 1u);
    const TZB_Task& task = TaskAt(0);
    constexpr std::int64_t kTotal = kAttempts * 86400;
    static_assert(kTotal > std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(task.fAllSec, kTotal);
    // 2,160,000,000 seconds ÷ 3600 = 600000 hours, so the total text begins "600000:00 ".
    EXPECT_TRUE(task.fTXT_TotalTime.startsWith(u"600000:00 "_s)) << task.fTXT_TotalTime.toStdString();
    // Every attempt begins at 00:00:01 on 14 March, so all of them fall within that day.
    EXPECT_EQ(task.GetTimeBetweenDT(At(2024, 3, 14), At(2024, 3, 14, 23, 59, 59)), kTotal);
    store_.UpdateTimeToday();
    EXPECT_EQ(store_.fTimeToday, kTotal);
    EXPECT_TRUE(log_.isEmpty()) << log_.join(u'\n').toStdString();
}

// The repetition is a whole number written as text.
TEST_F(TaskDatabaseTest, RepetitionIsReadAsAWholeNumber) {
    // Surrounding spaces, a leading plus and leading zeros are accepted; 3, negatives, empty text,
    // words, decimals and two numbers all give none.
    const struct {
        const char* value;
        TTaskRepeat expected;
    } cases[] = {
        {"0", tsk_rp_None},     {"1", tsk_rp_Weekly},   {"2", tsk_rp_Monthly}, {" 2", tsk_rp_Monthly},
        {"02", tsk_rp_Monthly}, {"2 ", tsk_rp_Monthly}, {"+1", tsk_rp_Weekly}, {"001", tsk_rp_Weekly},
        {"3", tsk_rp_None},     {"-1", tsk_rp_None},    {"", tsk_rp_None},     {"two", tsk_rp_None},
        {"2.0", tsk_rp_None},   {"1 2", tsk_rp_None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        store_.StopDB(); // loading would write the open table over the new file first
        WriteDb({Row(u"TSK1"_s, SDataOf(R"({"TaskRepeat":")" + QByteArray(c.value) + R"("})"))});
        store_.LoadDatabase();
        ASSERT_EQ(store_.fItems.size(), 1u);
        EXPECT_EQ(TaskAt(0).fTaskRepeat, c.expected);
    }
}

TEST_F(TaskDatabaseTest, RepeatedIdentifierGivesTheLaterTaskANewOne) {
    // Kept so the test can check that its SData passes through byte for byte when the file is
    // rewritten for the rename.
    const TaskRow third = Row(u"TSKB"_s, SDataOf(R"({"Title":"Other"})"));
    WriteDb({Row(u"TSKA"_s, SDataOf(R"({"Title":"First"})")),
             Row(u"TSKA"_s, SDataOf(R"({"Title":"Second"})")), third});
    store_.LoadDatabase();

    ASSERT_EQ(store_.fItems.size(), 3u);
    EXPECT_EQ(TaskAt(0).fUID, u"TSKA"_s);
    // The later duplicate is renamed, and the lookup index must find it under its new UID.
    const QString renamed = TaskAt(1).fUID;
    EXPECT_EQ(TaskAt(1).fTitle, u"Second"_s);
    EXPECT_NE(renamed, u"TSKA"_s);
    EXPECT_TRUE(renamed.startsWith(u"TSK"_s));
    // The new identifier starts with TSK and is 21 characters long.
    EXPECT_EQ(renamed.size(), 21);
    EXPECT_EQ(store_.GetTaskByUID(renamed), &TaskAt(1));
    EXPECT_EQ(log_.count(u"DB Task UID dubl"_s), 1);

    // Read straight after the load, with no save call: the rename was already written to the file.
    const TaskTable file = FileTable();
    ASSERT_EQ(file.RowCount(), 3);
    EXPECT_EQ(file.RowAt(0).TaskUID(), u"TSKA"_s);
    EXPECT_EQ(file.RowAt(1).TaskUID(), renamed);
    EXPECT_EQ(file.RowAt(2).TaskUID(), u"TSKB"_s);
    EXPECT_EQ(file.RowAt(2).Base64(TaskColumn::SData), third.Base64(TaskColumn::SData));
    const auto loaded = Reloaded();
    ASSERT_EQ(loaded->fItems.size(), 3u);
    EXPECT_EQ(loaded->fItems[1]->fTitle, u"Second"_s);
}

TEST_F(TaskDatabaseTest, RowWithoutIdentifierIsDroppedAtTheNextWrite) {
    // An empty identifier and an all-space one are both skipped at load.
    WriteDb({Row(QString(), SDataOf(R"({"Title":"Nameless"})")),
             Row(u"  "_s, SDataOf(R"({"Title":"Blank"})")), Row(u"TSK1"_s, SDataOf(R"({"Title":"Kept"})"))});
    store_.LoadDatabase();
    ASSERT_EQ(store_.fItems.size(), 1u);
    // The skipped rows stay in the file until the next write.
    EXPECT_EQ(FileTable().RowCount(), 3);

    TaskAt(0).fNeedToSave = true;
    store_.fNeedSaveTasks = true;
    store_.SaveAllTasks();
    const TaskTable file = FileTable();
    ASSERT_EQ(file.RowCount(), 1);
    EXPECT_EQ(file.RowAt(0).TaskUID(), u"TSK1"_s);
}

// --- saving ---

TEST_F(TaskDatabaseTest, SavingWritesAttemptsNewestFirstAndKeepsThemSo) {
    WriteDb({Row(u"TSK1"_s, SDataOf(R"({"Title":"A"})"))});
    store_.LoadDatabase();
    TZB_Task& task = TaskAt(0);
    // Added out of order, 1, 3 and 2 March, so the save must sort them.
    AddAttempt(task, At(2024, 3, 1, 9), 10);
    AddAttempt(task, At(2024, 3, 3, 9), 30);
    AddAttempt(task, At(2024, 3, 2, 9), 20);
    task.fNeedToSave = true;
    store_.fNeedSaveTasks = true;
    store_.SaveAllTasks();

    // Both the column and the in-memory list come out newest first.
    EXPECT_EQ(Unzip(FileTable().RowAt(0).AttData()),
              QByteArray("20240303090000|30|\r\n20240302090000|20|\r\n20240301090000|10|\r\n"));
    ASSERT_EQ(task.fAttempts.size(), 3u);
    EXPECT_EQ(task.fAttempts[0]->iAllSec, 30);
    EXPECT_EQ(task.fAttempts[1]->iAllSec, 20);
    EXPECT_EQ(task.fAttempts[2]->iAllSec, 10);
    EXPECT_FALSE(task.fNeedToSave);
    EXPECT_FALSE(store_.fNeedSaveTasks);
    // All three flags are cleared after a successful write.
    EXPECT_FALSE(store_.fNeedToSaveXML);
}

TEST_F(TaskDatabaseTest, SavingRewritesOnlyTheChangedRow) {
    const TaskRow untouched =
        Row(u"TSK2"_s, SDataOf(R"({"Title":"Untouched"})"), Zip("20240301090000|10|\r\n"));
    WriteDb({Row(u"TSK1"_s, SDataOf(R"({"Title":"A"})")), untouched});
    store_.LoadDatabase();
    TaskAt(0).fTitle = u"Changed"_s;
    TaskAt(0).fNeedToSave = true;
    store_.fNeedSaveTasks = true;
    store_.SaveAllTasks();

    const TaskTable file = FileTable();
    ASSERT_EQ(file.RowCount(), 2);
    EXPECT_TRUE(Unzip(file.RowAt(0).SData()).contains("\"Title\":\"Changed\""));
    // Every column of the untouched row, compared as Base64 text, is what was written before the
    // load.
    for (TaskColumn column : kTaskColumns)
        EXPECT_EQ(file.RowAt(1).Base64(column), untouched.Base64(column));
}

struct AttemptsWriteCase {
    const char* name;
    QByteArray attData;
    // When set, the test reads fAttempts before saving, which counts as looking at the attempts.
    bool lookAt;
    QByteArray written;
};

class AttemptsWriteTest : public TaskDatabaseTest, public testing::WithParamInterface<AttemptsWriteCase> {};

// Attempts nobody looked at since the load are written back as they were read; once looked at
// they are written from memory as before. A column with a damaged value stays as stored while its
// attempts are unchanged.
TEST_P(AttemptsWriteTest, SavingAChangedTaskWritesItsAttemptsAsReadUntilLookedAt) {
    const AttemptsWriteCase& c = GetParam();
    WriteDb({Row(u"TSK1"_s, SDataOf(R"({"Title":"A"})"), Zip(c.attData))});
    store_.LoadDatabase();
    TZB_Task& task = TaskAt(0);
    if (c.lookAt) {
        // Reading the attempts here makes the save write them from memory, re-sorted newest first.
        EXPECT_EQ(task.fAttempts.size(), 2u);
    }
    task.fTitle = u"Changed"_s;
    task.fNeedToSave = true;
    store_.fNeedSaveTasks = true;
    store_.SaveAllTasks();

    const TaskTable file = FileTable();
    EXPECT_TRUE(Unzip(file.RowAt(0).SData()).contains("\"Title\":\"Changed\""));
    EXPECT_EQ(Unzip(file.RowAt(0).AttData()), c.written);
}

// The stored lines are oldest first. Left unread they are written back in that order; once read
// they are written newest first; the damaged -5 length is written exactly as stored.
INSTANTIATE_TEST_SUITE_P(
    Attempts, AttemptsWriteTest,
    testing::Values(AttemptsWriteCase{"NeverLookedAt", "20240301090000|10|\r\n20240303090000|30|\r\n", false,
                                      "20240301090000|10|\r\n20240303090000|30|\r\n"},
                    AttemptsWriteCase{"LookedAt", "20240301090000|10|\r\n20240303090000|30|\r\n", true,
                                      "20240303090000|30|\r\n20240301090000|10|\r\n"},
                    AttemptsWriteCase{"Damaged", "20240301090000|-5|\r\n", false, "20240301090000|-5|\r\n"}),
    [](const testing::TestParamInfo<AttemptsWriteCase>& param) { return std::string(param.param.name); });

struct DamagedAttemptsCase {
    const char* name;
    // Applied to the compressed stream before it is Base64-encoded.
    std::function<QByteArray(const QByteArray& stream)> damage;
    std::vector<std::int32_t> recovered; // lengths, oldest first
    // Damage to the column's Base64 text in the file, if any.
    std::function<QByteArray(const QByteArray& text)> damageText = {};
};

// Leaves the stream as it is, for cases whose damage is only to the Base64 text.
QByteArray Unchanged(const QByteArray& bytes) {
    return bytes;
}

void PrintTo(const DamagedAttemptsCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedAttemptsTest : public TaskDatabaseTest,
                            public testing::WithParamInterface<DamagedAttemptsCase> {};

// A stream of attempts that does not inflate whole, or whose Base64 text does not decode whole,
// gives the task what inflated before the fault, says so in the log, and stays as stored through
// saves of the task's other values; only a change to the task's attempts writes them anew.
TEST_P(DamagedAttemptsTest, RecoversWhatInflatesAndKeepsTheStoredColumnUntilTheAttemptsChange) {
    const DamagedAttemptsCase& c = GetParam();
    // Three attempts, newest first, are compressed, damaged, then Base64-encoded as the file
    // stores them.
    QByteArray stored =
        c.damage(Zip("20240303090000|30|\r\n20240302090000|20|\r\n20240301090000|10|\r\n")).toBase64();
    if (c.damageText)
        stored = c.damageText(stored);
    // The rows are spliced into the template by hand so the damaged Base64 text goes into the file
    // exactly as built.
    QByteArray packet = TaskTable::TemplateBytes();
    packet.insert(packet.indexOf("</ROWDATA>"),
                  R"(<ROW TaskUID="TSK1" SData=")" + SDataOf(R"({"Title":"A"})").toBase64() +
                      R"(" AttData=")" + stored + R"("/><ROW TaskUID="TSK2" SData=")" +
                      SDataOf(R"({"Title":"B"})").toBase64() + R"("/>)");
    QDir().mkpath(DataFolder());
    ASSERT_TRUE(WriteFile(DbPath(), packet));
    store_.LoadDatabase();

    TZB_Task& task = TaskAt(0);
    std::vector<std::int32_t> lengths;
    // Collected in memory order, which is oldest first after a load, to match recovered.
    for (const auto& attempt : task.fAttempts)
        lengths.push_back(attempt->iAllSec);
    EXPECT_EQ(lengths, c.recovered);
    std::int64_t total = 0;
    for (const std::int32_t length : c.recovered)
        total += length;
    EXPECT_EQ(task.fAllSec, total);
    QStringList expectedLog{u"DB damaged attempts in task TSK1: %1 attempts recovered; the stored column is "
                            u"kept until the task's attempts change"_s.arg(c.recovered.size())};
    // Damaged Base64 adds its own log line ahead of the attempts line.
    if (c.damageText)
        expectedLog.prepend(u"DB Load: row TSK1: damaged AttData"_s);
    EXPECT_EQ(log_, expectedLog);

    // Renamed and saved: the column is the stored one, byte for byte.
    task.fTitle = u"Renamed"_s;
    task.fNeedToSave = true;
    store_.fNeedSaveTasks = true;
    store_.SaveAllTasks();
    Flush();
    // The file itself is searched for the exact stored attribute text.
    EXPECT_TRUE(ReadFile(DbPath()).contains(R"(AttData=")" + stored + '"')) << stored.constData();
    const auto renamed = Reloaded();
    EXPECT_EQ(renamed->fItems.at(0)->fTitle, u"Renamed"_s);
    EXPECT_EQ(renamed->fItems.at(0)->fAllSec, total);

    // An attempt added by the user: the column holds what the task shows.
    AddAttempt(task, At(2024, 3, 4, 9, 0), 40);
    store_.ModifiedTask(&task, At(2024, 3, 4, 10, 0));
    store_.SaveAllTasks();
    const auto reloaded = Reloaded();
    // The count after the reload is the recovered attempts plus the one just added.
    EXPECT_EQ(reloaded->fItems.at(0)->fAttCount, static_cast<std::int32_t>(c.recovered.size()) + 1);
    EXPECT_EQ(reloaded->fItems.at(0)->fAllSec, total + 40);
}

// CutShort drops 12 bytes, so only the first line, 30, comes out. Bytes after a whole stream are
// ignored, and a broken header gives nothing. For the Base64 cases, a bad character midway or 15
// characters cut leave the first line, a bad first character leaves nothing, and extra characters
// leave all three.
INSTANTIATE_TEST_SUITE_P(
    Streams, DamagedAttemptsTest,
    testing::Values(
        DamagedAttemptsCase{"ChecksumMismatch",
                            [](QByteArray stream) {
                                // The last byte belongs to zlib's Adler-32 trailer, so all the
                                // data still inflates and only the check fails.
                                stream[stream.size() - 1] = static_cast<char>(stream.back() ^ 0x5A);
                                return stream;
                            },
                            {10, 20, 30}},
        DamagedAttemptsCase{"CutShort", [](const QByteArray& stream) { return stream.chopped(12); }, {30}},
        DamagedAttemptsCase{
            "BytesAfterTheEnd", [](const QByteArray& stream) { return stream + "xyz"; }, {10, 20, 30}},
        DamagedAttemptsCase{"BrokenHeader",
                            [](QByteArray stream) {
                                // Replacing the first header byte means nothing inflates at all.
                                stream[0] = 'Z';
                                return stream;
                            },
                            {}},
        DamagedAttemptsCase{"Base64InvalidCharacter",
                            Unchanged,
                            {30},
                            [](QByteArray text) {
                                text[text.size() / 2] = '!';
                                return text;
                            }},
        DamagedAttemptsCase{
            "Base64CutLength", Unchanged, {30}, [](const QByteArray& text) { return text.chopped(15); }},
        DamagedAttemptsCase{"Base64InvalidFirstCharacter",
                            Unchanged,
                            {},
                            [](QByteArray text) {
                                text[0] = '*';
                                return text;
                            }},
        DamagedAttemptsCase{"Base64ExtraCharacters",
                            Unchanged,
                            {10, 20, 30},
                            [](const QByteArray& text) { return text + "QQ"; }}),
    [](const testing::TestParamInfo<DamagedAttemptsCase>& param) { return std::string(param.param.name); });

TEST_F(TaskDatabaseTest, SavingATaskWithoutARowInsertsOne) {
    WriteDb({Row(u"TSK1"_s, SDataOf(R"({"Title":"A"})"))});
    store_.LoadDatabase();
    // Pushed straight into fItems with no table row; the UID index is invalidated so lookups see
    // the task.
    auto orphan = std::make_unique<TZB_Task>();
    orphan->fUID = u"TSK2"_s;
    orphan->fTitle = u"Orphan"_s;
    orphan->fMS_Memo = "note";
    orphan->fHaveMemo = true;
    orphan->fNeedToSave = true;
    TZB_Task* task = orphan.get();
    store_.fItems.push_back(std::move(orphan));
    store_.InvalidateUidIndex();
    store_.fNeedSaveTasks = true;
    store_.SaveAllTasks();

    // The save inserts a row for the task and clears its flag.
    EXPECT_FALSE(task->fNeedToSave);
    const TaskTable file = FileTable();
    ASSERT_EQ(file.RowCount(), 2);
    EXPECT_EQ(file.RowAt(1).TaskUID(), u"TSK2"_s);
    // The note is written into the row as raw bytes.
    EXPECT_EQ(file.RowAt(1).Memo(), QByteArray("note"));
    EXPECT_EQ(Reloaded()->fItems.at(1)->fTitle, u"Orphan"_s);
}

TEST_F(TaskDatabaseTest, FailedWriteKeepsTheFileMarkForTheNextSave) {
    WriteDb({Row(u"TSK1"_s, SDataOf(R"({"Title":"A"})"))});
    store_.LoadDatabase();
    QStringList outcomes; // what the window is told, to tell the user
    QObject::connect(&store_, &TZB_Main::DatabaseSaveDone, [&outcomes](bool ok, const QString& reason) {
        outcomes.append(ok ? u"saved"_s : reason);
    });
    // A folder in the file's place makes the write fail.
    ASSERT_TRUE(QFile::remove(DbPath()));
    ASSERT_TRUE(QDir().mkpath(DbPath()));
    TaskAt(0).fNeedToSave = true;
    store_.fNeedSaveTasks = true;
    store_.SaveAllTasks();
    Flush();

    // The file mark stays set after the failed write, while the task's own flag is cleared.
    EXPECT_TRUE(store_.fNeedToSaveXML);
    EXPECT_FALSE(TaskAt(0).fNeedToSave); // its row is up to date; only the file is behind
    // The log carries the system's reason, once.
    EXPECT_EQ(log_.count(u"DB Save XML: Is a directory"_s), 1);

    // The backup's write keeps the mark, so the next periodic save writes as well, though no task
    // changed since.
    ASSERT_TRUE(QDir().rmdir(DbPath()));
    // ApplyDB writes, reports success and yet keeps the mark; the table still holds the single
    // row.
    store_.ApplyDB();
    EXPECT_TRUE(store_.fNeedToSaveXML);
    EXPECT_EQ(FileTable().RowCount(), 1);
    store_.SaveAllTasks();
    Flush();
    EXPECT_FALSE(store_.fNeedToSaveXML);
    // Three reports: the failed save with its reason, ApplyDB's write, then the next save.
    EXPECT_EQ(outcomes, (QStringList{u"Is a directory"_s, u"saved"_s, u"saved"_s}));
}

// A change reaches the file a moment after it is made, not only at the two-minute timer; the
// changes made meanwhile go with it in one write, and after a reset or a restore nothing more is
// written.
TEST_F(TaskDatabaseTest, ChangesReachTheFileAMomentLaterInOneWrite) {
    // Spins the event loop until the deadline, so the store's timers can fire.
    const auto waitMs = [](int ms) {
        const QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // Renames through the settings, the way the user's edits arrive, rather than setting fTitle
    // directly.
    const auto rename = [](TZB_Task& task, const QString& title) {
        const std::unique_ptr<TZB_TaskSettings> values = task.GetSettings();
        values->Title = title;
        task.ApplySettings(*values, true);
    };
    WriteDb({Row(u"TSK1"_s, SDataOf(R"({"Title":"A"})"))});
    store_.LoadDatabase();
    Flush();
    int writes = 0;
    QObject::connect(&store_, &TZB_Main::DatabaseSaveDone, [&writes](bool, const QString&) { ++writes; });

    // Twenty renames and a typed note all fall inside the delay, so together they must make one
    // write.
    for (int n = 1; n <= 20; ++n)
        rename(TaskAt(0), u"Renamed %1"_s.arg(n));
    TaskAt(0).SetRichView("a note typed meanwhile", u" a note"_s);
    EXPECT_EQ(writes, 0) << "not at once";
    // Waits SaveSoonMs plus two seconds of slack.
    waitMs(TZB_Main::SaveSoonMs + 2000);
    Flush();
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(Unzip(FileTable().RowAt(0).SData()).contains("Renamed 20"));
    EXPECT_EQ(FileTable().RowAt(0).Memo(), "a note typed meanwhile");

    const QByteArray before = ReadFile(DbPath());
    // With NoSaveOnClose set, the pending save writes nothing and sends no report.
    NoSaveOnClose = true;
    rename(TaskAt(0), u"After a reset"_s);
    waitMs(TZB_Main::SaveSoonMs + 2000);
    NoSaveOnClose = false;
    Flush();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(ReadFile(DbPath()), before);
}

// A disk that fills during the write, for a file smaller than a write buffer and one larger (a
// long note): the save fails, the log says why, the file stays byte for byte as it was and the
// next save tries again. The change goes to the journal where it fits; where it does not, no part
// of it is left there.
TEST_F(TaskDatabaseTest, FullDiskKeepsTheFileAndTheMark) {
    struct Case {
        qsizetype noteSize;
        bool journaled;
    };
    // Under a 512-byte file-size limit, a task without a note fits the journal, while a 64 KiB
    // note makes even the journal too large.
    for (const auto [noteSize, journaled] : {Case{0, true}, Case{64 * 1024, false}}) {
        SCOPED_TRACE(noteSize);
        // Stopped first so that loading the new file does not write the previous table over it.
        store_.StopDB();
        WriteDb({Row(u"TSK1"_s, SDataOf(R"({"Title":"A"})"))});
        store_.LoadDatabase();
        const QByteArray before = ReadFile(DbPath());
        log_.clear();
        TaskAt(0).fTitle = u"Changed"_s;
        TaskAt(0).fMS_Memo = QByteArray(noteSize, 'm');
        TaskAt(0).fNeedToSaveMemo = true;
        TaskAt(0).fNeedToSave = true;
        store_.fNeedSaveTasks = true;
        {
            ScopedFileSizeLimit limit(512);
            // Checked so the test fails rather than passes when no limit could be set.
            ASSERT_TRUE(limit.Active());
            store_.SaveAllTasks();
            Flush(); // the write meets the limit
        }
        EXPECT_TRUE(store_.fNeedToSaveXML);
        EXPECT_EQ(log_, QStringList{u"DB Save XML: File too large"_s});
        EXPECT_EQ(ReadFile(DbPath()), before);
        const QStringList files = journaled ? QStringList{u"zb_Tasks.xml"_s, u"zb_Tasks.xml.journal"_s}
                                            : QStringList{u"zb_Tasks.xml"_s};
        EXPECT_EQ(QDir(DataFolder()).entryList(QDir::Files), files);
        // Reading the table back shows the change only where the journal holds it.
        EXPECT_EQ(Unzip(FileTable().RowAt(0).SData()).contains("Changed"), journaled);

        // The next save, periodic or at the close, writes the change again though nothing changed
        // since: it is in the table, not yet in the file.
        EXPECT_FALSE(store_.fNeedSaveTasks);
        store_.SaveAllTasks();
        Flush();
        EXPECT_FALSE(store_.fNeedToSaveXML);
        EXPECT_TRUE(Unzip(FileTable().RowAt(0).SData()).contains("Changed"));
    }
}

// The template too: a failed write leaves no file, so the start reports it rather than loading an
// empty database.
TEST_F(TaskDatabaseTest, FullDiskLeavesNoTemplateBehind) {
    {
        // 64 bytes is too small for the template, so creating the database fails.
        ScopedFileSizeLimit limit(64);
        ASSERT_TRUE(limit.Active());
        store_.LoadDatabase();
    }
    EXPECT_TRUE(DBCreateFailed);
    // No partial template is left behind for the next start to load as an empty database.
    EXPECT_FALSE(QFileInfo::exists(DbPath()));
    EXPECT_EQ(log_, QStringList{u"DB Try to write: File too large"_s});
}

// --- adding and deleting ---

TEST_F(TaskDatabaseTest, NewTaskGetsARowAndIsAnnounced) {
    store_.LoadDatabase();
    std::vector<std::pair<TZB_Task*, TZB_Task*>> announced;
    QObject::connect(&store_, &TZB_Main::NT_AddTaskToList,
                     [&](TZB_RepeatTask* pair) { announced.emplace_back(pair->NowTask, pair->PrevTask); });
    TZB_TaskSettings first;
    first.Title = u"First"_s;
    // Created with no UID or date set, so both come from the clock.
    TZB_Task* previous = store_.CreateNewTask(first);

    TZB_TaskSettings request;
    request.Title = u"Renewed"_s;
    // A given UID and creation date are used exactly as given.
    request.UID = u"TSK20240314102030555"_s;
    request.SetCreated = true;
    request.SetCreatedDT = At(2024, 3, 11, 0, 0, 0);
    request.SetMemo = true;
    request.SetMemoMS = "memo bytes";
    request.SetAtt = true;
    // SetAttMS holds an attempts column that is already compressed, and it is stored unchanged.
    request.SetAttMS = Zip("20240310090000|60|\r\n");
    request.AddItToList = true;
    request.PrevTaskUID = previous;
    TZB_Task* task = store_.CreateNewTask(request);

    // A generated UID starts with TSK and the clock time.
    EXPECT_TRUE(previous->fUID.startsWith(u"TSK20240314102030"_s));
    EXPECT_EQ(previous->fDT_Created, At(2024, 3, 14, 10, 20, 30));
    EXPECT_EQ(task->fUID, u"TSK20240314102030555"_s);
    EXPECT_EQ(task->fDT_Created, At(2024, 3, 11));
    EXPECT_EQ(store_.GetTaskByUID(task->fUID), task);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], std::make_pair(task, previous));

    const TaskTable file = FileTable();
    ASSERT_EQ(file.RowCount(), 2);
    const TaskRow& row = file.RowAt(1);
    EXPECT_EQ(row.TaskUID(), task->fUID);
    EXPECT_EQ(row.Memo(), QByteArray("memo bytes"));
    EXPECT_EQ(Unzip(row.AttData()), QByteArray("20240310090000|60|\r\n"));
    EXPECT_TRUE(Unzip(row.SData()).contains("\"Created\":\"20240311000000\""));
    // The first task had no note and no attempts, so its row has neither column.
    EXPECT_FALSE(file.RowAt(0).Has(TaskColumn::Memo));
    EXPECT_FALSE(file.RowAt(0).Has(TaskColumn::AttData));
}

TEST_F(TaskDatabaseTest, DeletedTasksLeaveListRowsAndFile) {
    WriteDb({Row(u"TSK1"_s, SDataOf(R"({"Title":"A","Link":"https://trello.com/c/abc"})")),
             Row(u"TSK2"_s, SDataOf(R"({"Title":"B"})")), Row(u"TSK3"_s, SDataOf(R"({"Title":"C"})"))});
    store_.LoadDatabase();
    // A group entry sits among the task entries and must survive the delete.
    store_.fMainList = QStringList{u"TSK1"_s, u"GRP1"_s, u"TSK2"_s, u"TSK3"_s};
    QStringList removed;
    QObject::connect(&store_, &TZB_Main::NT_OnRemoveItem,
                     [&](TZB_Task* task) { removed.append(task->fUID); });

    // Deletes the first and third tasks in one call, which announces each removal in order.
    store_.DeleteTasks({&TaskAt(0), &TaskAt(2)});

    EXPECT_EQ(removed, (QStringList{u"TSK1"_s, u"TSK3"_s}));
    ASSERT_EQ(store_.fItems.size(), 1u);
    EXPECT_EQ(TaskAt(0).fUID, u"TSK2"_s);
    EXPECT_EQ(store_.GetTaskByUID(u"TSK1"_s), nullptr);
    // Only the deleted tasks' entries leave the main list; the group entry stays.
    EXPECT_EQ(store_.fMainList, (QStringList{u"GRP1"_s, u"TSK2"_s}));
    const TaskTable file = FileTable();
    ASSERT_EQ(file.RowCount(), 1);
    EXPECT_EQ(file.RowAt(0).TaskUID(), u"TSK2"_s);
    // Deleting queues exactly one settings save and logs nothing.
    EXPECT_EQ(queued_, std::vector<TSaveSettings>{ssTrello});
    EXPECT_TRUE(log_.isEmpty()) << log_.join(u'\n').toStdString();
}

} // namespace
