/*
 * Checks the model that turns a built main list into rows. It covers what each row reports through
 * its roles, which rows a store signal refreshes, how folding a group adds and drops rows, and how
 * a selection hears of a row leaving. The fixture fills a store with group GRP1, tasks T001 to
 * T003 and the order "GRP1 T001 T002 GRP0 T003", so rows 0 to 4 are [GRP1] T001 T002 [GRP0] T003.
 * Rebuild builds fresh entries from the store, the active filter and search_, and hands them to
 * the model. Tests call it after changing fClosed or the search.
 */
#include "ui/list/TaskListModel.h"

#include "core/tasks/TaskFilter.h"
#include "tests/ui/logic/list/TaskListFixture.h"
#include "ui/logic/list/TaskListBuilder.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class TaskListModelTest : public TaskListFixture {
protected:
    // Declared before tester_, so it is built before the tester attaches to it and, members being
    // destroyed in reverse order, it outlives the tester.
    TaskListModel model_;
    // Checks every signal the model sends against Qt's model rules; a breach aborts the test.
    QAbstractItemModelTester tester_{&model_, QAbstractItemModelTester::FailureReportingMode::Fatal};

    void SetUp() override {
        AddGroup(u"GRP1"_s);
        for (const char* uid : {"T001", "T002", "T003"})
            AddTask(QString::fromLatin1(uid));
        TaskStore->fMainList = Split("GRP1 T001 T002 GRP0 T003");
        model_.SetStore(TaskStore);
        Rebuild();
    }
    // The build reads the current search_, so a change to the search or to a group's fClosed
    // reaches the rows only through this call or a toggle.
    void Rebuild() { model_.SetEntries(BuildMainList(*TaskStore, *FilterActive, search_).entries); }
    QStringList ModelRows() const {
        std::vector<TaskListEntry> entries;
        for (int row = 0; row < model_.rowCount(); ++row)
            entries.push_back(*model_.EntryAt(row));
        return Rows(entries);
    }
    TZB_Task* Task(const char* uid) { return TaskStore->GetTaskByUID(QString::fromLatin1(uid)); }

    TaskSearch search_;
};

// The first and last row of every dataChanged the model sends.
struct ChangedRows {
    explicit ChangedRows(TaskListModel& model) {
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                         [this](const QModelIndex& top, const QModelIndex& bottom) {
                             // Only the rows are kept; the column and the roles carried by the
                             // signal are ignored.
                             rows.push_back({top.row(), bottom.row()});
                         });
    }
    std::vector<std::pair<int, int>> rows;
};

TEST_F(TaskListModelTest, RolesDescribeEachRow) {
    const QModelIndex header = model_.index(0);
    const QModelIndex task = model_.index(1);
    EXPECT_EQ(header.data(TaskListModel::EntryKindRole).toInt(), int(TaskListEntryKind::GroupHeader));
    EXPECT_EQ(header.data(TaskListModel::GroupRole).value<TZB_Group*>(), TaskStore->GetGroupByUID(u"GRP1"_s));
    EXPECT_EQ(header.data(TaskListModel::TaskRole).value<TZB_Task*>(), nullptr);
    EXPECT_EQ(task.data(TaskListModel::TaskRole).value<TZB_Task*>(), Task("T001"));
    EXPECT_EQ(task.data(Qt::DisplayRole).toString(), u"T001"_s);
}

TEST_F(TaskListModelTest, RowRefreshTouchesOnlyThatRow) {
    ChangedRows changed(model_);
    emit TaskStore->UpdateTasksLBItemValues(Task("T002"), false);
    // T002 is row 2 in [GRP1] T001 T002 [GRP0] T003, so the refresh covers row 2 and nothing else.
    EXPECT_EQ(changed.rows, (std::vector<std::pair<int, int>>{{2, 2}}));

    TaskStore->GetGroupByUID(u"GRP1"_s)->fClosed = true;
    // With GRP1 closed the rebuild leaves [GRP1] [GRP0] T003, so T002 has no row to refresh.
    Rebuild();
    changed.rows.clear();
    emit TaskStore->UpdateTasksLBItemValues(Task("T002"), false);
    EXPECT_TRUE(changed.rows.empty()) << "a task without a row refreshes nothing";
}

TEST_F(TaskListModelTest, ClockTickRefreshesOnlyTheRunningTask) {
    TaskStore->fActiveTask = Task("T003");
    ChangedRows changed(model_);
    emit TaskStore->NT_OnUpdateCurrentTaskTime();
    // T003 is the last of the five rows, row 4.
    EXPECT_EQ(changed.rows, (std::vector<std::pair<int, int>>{{4, 4}}));
    TaskStore->fActiveTask = nullptr;
}

TEST_F(TaskListModelTest, CollapseAndExpandNeverShowATaskTwice) {
    TZB_Group* group = TaskStore->GetGroupByUID(u"GRP1"_s);
    // ToggleGroup flips fClosed and changes the rows in place; the filter and search given decide
    // which tasks come back on expanding.
    model_.ToggleGroup(group, *FilterActive, search_);
    EXPECT_TRUE(group->fClosed);
    EXPECT_EQ(ModelRows(), Split("[GRP1] [GRP0] T003"));

    // A task entered while the group was collapsed joins its block in the order.
    AddTask(u"T004"_s);
    TaskStore->fMainList = Split("GRP1 T004 T001 T002 GRP0 T003");
    model_.ToggleGroup(group, *FilterActive, search_);
    EXPECT_EQ(ModelRows(), Split("[GRP1] T004 T001 T002 [GRP0] T003"));

    // Expanding again over rows that are already there adds none of them twice.
    group->fClosed = true;
    model_.ToggleGroup(group, *FilterActive, search_);
    EXPECT_EQ(ModelRows(), Split("[GRP1] T004 T001 T002 [GRP0] T003"));
}

TEST_F(TaskListModelTest, ExpandingUnderASearchShowsOnlyMatches) {
    TZB_Group* group = TaskStore->GetGroupByUID(u"GRP1"_s);
    model_.ToggleGroup(group, *FilterActive, search_);
    search_.shown = true;
    // Lower-case text still finds T002, since the fixture gives each task its identifier as its
    // title.
    search_.text = u"t002"_s;
    model_.ToggleGroup(group, *FilterActive, search_);
    EXPECT_EQ(ModelRows(), Split("[GRP1] T002 [GRP0] T003"));
}

// Whoever answers the selection hears of a selected row that goes while the rows still change,
// and then once that the change is done, whichever call takes the row.
TEST_F(TaskListModelTest, ASelectedRowThatGoesIsHeardOfMidChangeAndTheEndOnce) {
    TZB_Group* group = TaskStore->GetGroupByUID(u"GRP1"_s);
    // Three ways to take T002's row away. The deleting case comes last because each pass looks
    // T002 up in the store again.
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"a fold", [&] { model_.ToggleGroup(group, *FilterActive, search_); }},
        {"a sync without the row",
         [&] {
             std::vector<TaskListEntry> entries = model_.Entries();
             std::erase_if(entries, [&](const TaskListEntry& entry) { return entry.task == Task("T002"); });
             model_.SyncEntries(entries);
         }},
        {"the task deleted", [&] { TaskStore->DeleteTasks({Task("T002")}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from all five rows, since the fold in the first pass left GRP1 closed.
        group->fClosed = false;
        Rebuild();
        // Local to the pass. Both connections use it as their context, so they end with it and a
        // later pass never writes into an earlier heard.
        QItemSelectionModel selection(&model_);
        selection.select(model_.index(model_.RowOfTask(Task("T002"))), QItemSelectionModel::Select);
        QStringList heard;
        QObject::connect(&selection, &QItemSelectionModel::selectionChanged, &selection, [&] {
            heard.append(model_.ChangingRows() ? u"selection, rows changing"_s : u"selection"_s);
        });
        QObject::connect(&model_, &TaskListModel::rowsSettled, &selection,
                         [&] { heard.append(u"settled"_s); });

        c.change();

        // The selection must change while ChangingRows() is still true, and rowsSettled must come
        // exactly once afterwards.
        EXPECT_EQ(heard, (QStringList{u"selection, rows changing"_s, u"settled"_s}));
        EXPECT_FALSE(model_.ChangingRows());
    }
}

TEST_F(TaskListModelTest, RemovedTaskLosesItsRowBeforeItGoes) {
    // No Rebuild follows: the store's deletion alone takes T001's row away, and the rows below
    // move up, so T003 goes from row 4 to row 3.
    TaskStore->DeleteTasks({Task("T001")});
    EXPECT_EQ(ModelRows(), Split("[GRP1] T002 [GRP0] T003"));
    EXPECT_EQ(model_.RowOfTask(Task("T003")), 3);
}

} // namespace
