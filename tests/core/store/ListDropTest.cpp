/*
 * Tests ApplyListDrop, which turns one drag in the list view into a reordering of fMainList. A
 * drag is given as the source item, the target item and the selected items, all built from short
 * words such as "T002*" or "GRP1". The fixture counts main-list saves and OrderChanged signals.
 * Each case expects one of each when the order changes and none otherwise. It also checks which
 * tasks end up marked changed: in the cases shown, exactly those whose group changed. OrderIsSound
 * checks every result.
 */
#include "core/store/ListDrop.h"

#include "core/settings/SaveSettingsKind.h"
#include "tests/core/store/GroupOrderCheck.h"
#include "tests/support/TaskStoreFixture.h"

using namespace Qt::StringLiterals;

namespace {

// GRP1: T001 T002 T003; GRP2: T004 T005; GRP3: T006; the default group: T007.
class ListDropTest : public TaskStoreFixture {
protected:
    void SetUp() override {
        for (const char* uid : {"GRP1", "GRP2", "GRP3"})
            AddGroup(QString::fromLatin1(uid));
        // Tasks are added without a group. Reset assigns the groups, so every case starts from the
        // same layout.
        for (const char* uid : {"T001", "T002", "T003", "T004", "T005", "T006", "T007"})
            AddTask(QString::fromLatin1(uid));
        // Adding the bool counts 1 for each ssMainList request and 0 for any other kind.
        SetSettingsSaveHandler([this](TSaveSettings kind) { queued_ += kind == ssMainList; });
        QObject::connect(TaskStore, &TZB_Main::OrderChanged, TaskStore, [this] { ++sent_; });
    }
    void TearDown() override { SetSettingsSaveHandler({}); }

    void Reset() {
        TaskStore->fMainList = Split("GRP1 T001 T002 T003 GRP2 T004 T005 GRP3 T006 GRP0 T007");
        // Entry i belongs to task T00(i+1). The empty entry puts T007 in the default group.
        const char* groups[] = {"GRP1", "GRP1", "GRP1", "GRP2", "GRP2", "GRP3", ""};
        for (int i = 0; i < 7; ++i) {
            TZB_Task* task = TaskStore->GetTaskByUID(u"T00%1"_s.arg(i + 1));
            task->fGroupID = QString::fromLatin1(groups[i]);
            task->fNeedToSave = false;
        }
        queued_ = 0;
        sent_ = 0;
    }

    // "T001" a task row, "GRP1" a header; a trailing "*" marks it selected.
    ListItem Item(const QString& word) {
        // For example, "GRP1*" gives a selected header for GRP1, and "T004" gives an unselected
        // task row whose group comes from GroupOf. A task uid the store doesn't know leaves a
        // default ListItem.
        const bool selected = word.endsWith(u'*');
        const QString uid = selected ? word.chopped(1) : word;
        ListItem item;
        item.selected = selected;
        if (uid.startsWith(u'G')) {
            item.kind = ListItemKind::Header;
            item.group = TaskStore->GetGroupByUID(uid);
        } else if (TZB_Task* task = TaskStore->GetTaskByUID(uid)) {
            item.kind = ListItemKind::Task;
            item.task = task;
            item.group = TaskStore->GroupOf(*task);
        }
        return item;
    }
    QList<ListItem> Items(const char* words) {
        QList<ListItem> items;
        for (const QString& word : Split(words))
            items.append(Item(word + u'*'));
        return items;
    }

    int queued_ = 0;
    int sent_ = 0; // OrderChanged
};

struct DropCase {
    const char* name;
    const char* source; // "*" when selected
    const char* target;
    const char* selected; // in list order
    const char* order;    // afterwards; empty when nothing may change
    const char* marked;   // tasks marked changed
};

TEST_F(ListDropTest, DropsReorderTheMainList) {
    const DropCase cases[] = {
        {"three rows of a group onto a row of another", "T002*", "T004", "T001 T002 T003",
         "GRP1 GRP2 T004 T001 T002 T003 T005 GRP3 T006 GRP0 T007", "T001 T002 T003"},
        {"rows onto the default group's header go to its top", "T004*", "GRP0", "T004 T006",
         "GRP1 T001 T002 T003 GRP2 T005 GRP3 GRP0 T004 T006 T007", "T004 T006"},
        {"rows onto a header go to the top of its group", "T007*", "GRP2", "T007",
         "GRP1 T001 T002 T003 GRP2 T007 T004 T005 GRP3 T006 GRP0", "T007"},
        {"a row within its group is reordered, nothing marked", "T001*", "T003", "T001",
         "GRP1 T002 T003 T001 GRP2 T004 T005 GRP3 T006 GRP0 T007", ""},
        {"an unselected dragged row goes first", "T006", "T001", "T004",
         "GRP1 T001 T006 T004 T002 T003 GRP2 T005 GRP3 GRP0 T007", "T004 T006"},
        {"two groups onto a third go after its section", "GRP1*", "GRP3", "GRP1 GRP2",
         "GRP3 T006 GRP1 T001 T002 T003 GRP2 T004 T005 GRP0 T007", ""},
        {"groups onto the default header go just before it", "GRP1*", "GRP0", "GRP1",
         "GRP2 T004 T005 GRP3 T006 GRP1 T001 T002 T003 GRP0 T007", ""},
        {"an unselected dragged header moves alone", "GRP3", "GRP1", "",
         "GRP1 T001 T002 T003 GRP3 T006 GRP2 T004 T005 GRP0 T007", ""},
        {"a task and a header together move only the task", "GRP2*", "T001", "T003 GRP2",
         "GRP1 T001 T003 T002 GRP2 T004 T005 GRP3 T006 GRP0 T007", ""},
        {"groups onto the group right above them stay put", "GRP2*", "GRP1", "GRP2", "", ""},
        {"two groups onto the group right above them stay put", "GRP3*", "GRP1", "GRP2 GRP3", "", ""},
        {"the default group's header cannot be dragged", "GRP0*", "GRP1", "GRP0", "", ""},
        {"a selected target takes nothing", "T001*", "T004*", "T001 T004", "", ""},
        {"a row onto itself", "T001", "T001", "", "", ""},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        const QStringList before = TaskStore->fMainList;
        const ListDropResult result = ApplyListDrop(*TaskStore, Item(QString::fromLatin1(c.source)),
                                                    Item(QString::fromLatin1(c.target)), Items(c.selected));
        // An empty expected order means the drop must change nothing, queue nothing and send
        // nothing.
        const bool changes = *c.order != 0;
        EXPECT_EQ(result.changed, changes);
        EXPECT_EQ(queued_, changes ? 1 : 0);
        EXPECT_EQ(sent_, changes ? 1 : 0);
        EXPECT_EQ(TaskStore->fMainList, changes ? Split(c.order) : before);
        EXPECT_TRUE(OrderIsSound(*TaskStore));
        QStringList marked;
        for (const auto& task : TaskStore->fItems)
            if (task->fNeedToSave)
                marked.append(task->fUID);
        EXPECT_EQ(marked, Split(c.marked));
    }
}

TEST_F(ListDropTest, MovedTasksComeBackInTheirNewOrder) {
    Reset();
    // T006 is dragged unselected, with T002 selected, onto GRP0's header. Both go to the top of
    // the default group with the dragged row first, and movedTasks reports them in that new order.
    const ListDropResult result = ApplyListDrop(*TaskStore, Item(u"T006"_s), Item(u"GRP0"_s), Items("T002"));
    ASSERT_EQ(result.movedTasks.size(), 2);
    EXPECT_EQ(result.movedTasks.first()->fUID, u"T006"_s);
    EXPECT_EQ(result.targetGroup, TaskStore->GetDefaultGroup());
    EXPECT_TRUE(result.movedTasks.last()->fGroupID.isEmpty());
}

} // namespace
