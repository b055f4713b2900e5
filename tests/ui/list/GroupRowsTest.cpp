/*
 * Checks that the main list model, once built from the stored order, is updated in place by Sync
 * as the order, the groups and the completion states change. Sync passes MainListRows the set of
 * tasks the model already shows, so rows on screen can stay. A selection model on the same model
 * lets the first test check that selected task rows survive each update, and the second checks
 * that closed sections get no task rows while the stored order is left untouched.
 */
#include "ui/list/TaskListModel.h"

#include "core/tasks/TaskFilter.h"
#include "tests/ui/logic/list/TaskListFixture.h"
#include "ui/logic/list/MainListRows.h"
#include "ui/logic/list/TaskListBuilder.h"

#include <QItemSelectionModel>

using namespace Qt::StringLiterals;

namespace {

// The rows of view 1 following the order without a rebuild.
class GroupRowsTest : public TaskListFixture {
protected:
    void SetUp() override {
        AddGroup(u"GRP1"_s);
        AddGroup(u"GRP2"_s);
        for (const char* uid : {"T001", "T002", "T003", "T004"})
            AddTask(QString::fromLatin1(uid));
        // Starting order for every case below: two sections of tasks, then T004 under GRP0.
        TaskStore->fMainList = Split("GRP1 T001 T002 GRP2 T003 GRP0 T004");
        model_.SetEntries(BuildMainList(*TaskStore, *FilterActive, search_).entries);
    }
    QStringList ModelRows() const {
        std::vector<TaskListEntry> entries;
        for (int row = 0; row < model_.rowCount(); ++row)
            entries.push_back(*model_.EntryAt(row));
        return Rows(entries);
    }
    QStringList SelectedRows() const {
        QStringList rows;
        const QStringList all = ModelRows();
        for (const QModelIndex& index : selection_.selectedIndexes())
            rows.append(all.at(index.row()));
        // Sorted so the comparison does not depend on the order in which the selection model
        // reports its indexes.
        rows.sort();
        return rows;
    }
    void Sync() {
        // Collected before syncing: these tasks keep their rows even when they would now be
        // filtered out, as the completed T001 in the second test shows.
        QSet<const TZB_Task*> shown;
        for (int row = 0; row < model_.rowCount(); ++row)
            if (TZB_Task* task = model_.EntryAt(row)->task)
                shown.insert(task);
        model_.SyncEntries(MainListRows(*TaskStore, *FilterActive, search_, shown));
    }

    TaskSearch search_;
    TaskListModel model_;
    QItemSelectionModel selection_{&model_};
};

struct SyncCase {
    const char* name;
    const char* order;
    const char* rows;
};

TEST_F(GroupRowsTest, RowsFollowTheOrderAndKeepTheirSelection) {
    const SyncCase cases[] = {
        {"tasks swap sections", "GRP1 T003 T002 GRP2 T001 GRP0 T004",
         "[GRP1] T003 T002 [GRP2] T001 [GRP0] T004"},
        {"a group moves down", "GRP2 T001 GRP1 T003 T002 GRP0 T004",
         "[GRP2] T001 [GRP1] T003 T002 [GRP0] T004"},
        {"a group leaves with a task", "GRP1 T003 T002 GRP0 T004", "[GRP1] T003 T002 [GRP0] T004"},
        {"a new group and a new task come in", "GRP3 T005 GRP1 T003 T002 GRP0 T004",
         "[GRP3] T005 [GRP1] T003 T002 [GRP0] T004"},
    };
    // T005 exists from the start but enters the order only in the last case, so that case checks
    // that a task newly listed in the order gets a row.
    AddTask(u"T005"_s);
    selection_.select(model_.index(model_.RowOfTask(TaskStore->GetTaskByUID(u"T002"_s))),
                      QItemSelectionModel::Select);
    selection_.select(model_.index(model_.RowOfTask(TaskStore->GetTaskByUID(u"T004"_s))),
                      QItemSelectionModel::Select);
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case data drives the store changes: the GRP3 case needs that group to exist, and the
        // "a group leaves" case removes GRP2 before its order is applied.
        if (QString::fromLatin1(c.order).startsWith(u"GRP3"_s))
            AddGroup(u"GRP3"_s);
        if (QString::fromLatin1(c.name).startsWith(u"a group leaves"_s))
            TaskStore->RemoveGroup(TaskStore->GetGroupByUID(u"GRP2"_s));
        TaskStore->fMainList = Split(c.order);
        Sync();
        EXPECT_EQ(ModelRows(), Split(c.rows));
        // Checked after every case, so the selection of T002 and T004 must carry across successive
        // syncs, not just one.
        EXPECT_EQ(SelectedRows(), Split("T002 T004"));
    }
}

TEST_F(GroupRowsTest, ShownRowsStayAndCollapsedSectionsStayEmpty) {
    TaskStore->GetTaskByUID(u"T001"_s)->fCompleted = true; // completed a moment ago: its row stays
    AddTask(u"T005"_s).fCompleted = true;                  // never shown: gets no row
    // With GRP2 closed, T003 and T004 are expected to get no rows even though the order lists them
    // under it.
    TaskStore->GetGroupByUID(u"GRP2"_s)->fClosed = true;
    TaskStore->fMainList = Split("GRP1 T002 T001 T005 GRP2 T003 T004 GRP0");
    Sync();
    EXPECT_EQ(ModelRows(), Split("[GRP1] T002 T001 [GRP2] [GRP0]"));
    EXPECT_EQ(TaskStore->fMainList, Split("GRP1 T002 T001 T005 GRP2 T003 T004 GRP0"))
        << "the order is left alone";
}

} // namespace
