/*
 * Tests the board's drag-and-drop helpers on a store whose fMainList holds one block per group:
 * the group's entry followed by its tasks. MoveBoardColumn moves a whole block and MoveBoardCards
 * moves selected cards into a column. For both, the tests check the new order, and for card moves
 * the group identifier each task ends up with. They also check that a successful move queues
 * exactly one settings save and sends one OrderChanged, and that a refused move sends neither.
 * DecideBoardDrop, which picks between the two moves for a drop, is checked on its own against
 * every kind of source and target item.
 */
#include "core/store/BoardMoves.h"

#include "core/settings/SaveSettingsKind.h"
#include "tests/support/TaskStoreFixture.h"

using namespace Qt::StringLiterals;

namespace {

class BoardMovesTest : public TaskStoreFixture {
protected:
    void SetUp() override {
        for (const char* uid : {"GRPA", "GRPB", "GRPC"})
            AddGroup(QString::fromLatin1(uid));
        for (const char* uid : {"TA01", "TA02", "TA03", "TA04"})
            AddTask(QString::fromLatin1(uid), u"GRPA"_s);
        AddTask(u"TB01"_s, u"GRPB"_s);
        AddTask(u"TD01"_s);
        AddTask(u"TD02"_s);
        // The order is set by hand, so GRPC starts as an empty column between GRPB's block and
        // GRP0. GRP0 stands for the default group, which holds TD01 and TD02 because they were
        // added without a group identifier.
        TaskStore->fMainList = Split("GRPA TA01 TA02 TA03 TA04 GRPB TB01 GRPC GRP0 TD01 TD02");
        // The handler only records each queued kind, so no real save happens and cases can count
        // saves. TearDown removes it because the lambda captures this, and would otherwise write
        // into a destroyed fixture.
        SetSettingsSaveHandler([this](TSaveSettings kind) { queued_.push_back(kind); });
        // Counts OrderChanged emissions so each case can check that a move sends exactly one
        // signal or none.
        QObject::connect(TaskStore, &TZB_Main::OrderChanged, TaskStore, [this] { ++sent_; });
    }
    void TearDown() override { SetSettingsSaveHandler({}); }

    TZB_Task* Task(const char* uid) { return TaskStore->GetTaskByUID(QString::fromLatin1(uid)); }
    TZB_Group* Group(const char* uid) { return TaskStore->GetGroupByUID(QString::fromLatin1(uid)); }

    std::vector<TSaveSettings> queued_;
    int sent_ = 0; // OrderChanged
};

// Worked case: GRPA onto GRPC cuts GRPA with its four tasks and reinserts the block right after
// GRPC's (empty) block, still ahead of GRP0. GRPC onto GRPA puts GRPC right after TA04, ahead of
// GRPB. GRPB onto GRPA is refused because B's block already follows A's.
TEST_F(BoardMovesTest, ColumnMoves) {
    struct Case {
        const char* source;
        const char* target;
        bool moved;
        const char* order;
    };
    const Case cases[] = {
        // A onto C, with B between: A's block directly after C's, before the empty default group.
        {"GRPA", "GRPC", true, "GRPB TB01 GRPC GRPA TA01 TA02 TA03 TA04 GRP0 TD01 TD02"},
        {"GRPC", "GRPA", true, "GRPA TA01 TA02 TA03 TA04 GRPC GRPB TB01 GRP0 TD01 TD02"},
        // Already directly after the target.
        {"GRPB", "GRPA", false, nullptr},
        // The default group neither moves nor takes a column after it.
        {"GRP0", "GRPA", false, nullptr},
        {"GRPA", "GRP0", false, nullptr},
        {"GRPA", "GRPA", false, nullptr},
    };
    const QStringList original = TaskStore->fMainList;
    for (const Case& c : cases) {
        // A successful case rewrites the shared list and counters, so each case starts again from
        // the same layout.
        TaskStore->fMainList = original;
        queued_.clear();
        sent_ = 0;
        EXPECT_EQ(MoveBoardColumn(*TaskStore, Group(c.source), Group(c.target)), c.moved)
            << c.source << " onto " << c.target;
        // A null order means the move is refused, and a refused move must leave the list exactly
        // as it was.
        EXPECT_EQ(TaskStore->fMainList, c.order ? Split(c.order) : original)
            << c.source << " onto " << c.target;
        EXPECT_EQ(queued_.size(), c.moved ? 1u : 0u);
        EXPECT_EQ(sent_, c.moved ? 1 : 0);
    }
}

// Cards that land in another column take that column's identifier. The cards in the selection keep
// their relative order wherever they land.
TEST_F(BoardMovesTest, CardMoves) {
    struct Case {
        const char* cards; // the selected cards of the source column, top to bottom
        const char* dragged;
        const char* targetGroup;
        const char* targetCard; // null: the header or the empty part of the column
        const char* order;
    };
    const Case cases[] = {
        // Second of four onto the fourth: after it. Fourth onto the second: before it.
        {"TA02", "TA02", "GRPA", "TA04", "GRPA TA01 TA03 TA04 TA02 GRPB TB01 GRPC GRP0 TD01 TD02"},
        {"TA04", "TA04", "GRPA", "TA02", "GRPA TA01 TA04 TA02 TA03 GRPB TB01 GRPC GRP0 TD01 TD02"},
        // Onto another column's header: the top of that column.
        {"TA03", "TA03", "GRPB", nullptr, "GRPA TA01 TA02 TA04 GRPB TA03 TB01 GRPC GRP0 TD01 TD02"},
        // Two selected cards keep their order; into an empty column.
        {"TA01 TA03", "TA03", "GRPC", nullptr, "GRPA TA02 TA04 GRPB TB01 GRPC TA01 TA03 GRP0 TD01 TD02"},
        // Onto a card of another column: before it.
        {"TA02 TA04", "TA02", "GRP0", "TD02", "GRPA TA01 TA03 GRPB TB01 GRPC GRP0 TD01 TA02 TA04 TD02"},
        // From the default group to the top of a group.
        {"TD02", "TD02", "GRPA", "TA01", "GRPA TD02 TA01 TA02 TA03 TA04 GRPB TB01 GRPC GRP0 TD01"},
    };
    const QStringList original = TaskStore->fMainList;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        TaskStore->fMainList = original;
        TZB_Group* target = Group(c.targetGroup);
        // Tasks(c.cards) is the whole selection, and the dragged card is one of its members.
        ASSERT_TRUE(MoveBoardCards(*TaskStore, Tasks(c.cards), Task(c.dragged), target,
                                   c.targetCard ? Task(c.targetCard) : nullptr));
        EXPECT_EQ(TaskStore->fMainList, Split(c.order));
        // Tasks in the default group carry an empty fGroupID rather than the identifier "GRP0".
        const QString key = target == TaskStore->GetDefaultGroup() ? QString() : target->fUID;
        for (TZB_Task* task : Tasks(c.cards))
            EXPECT_EQ(task->fGroupID, key) << task->fUID.toStdString();
        // Put the groups back for the next case.
        for (TZB_Task* task : Tasks("TA01 TA02 TA03 TA04"))
            task->fGroupID = u"GRPA"_s;
        // fMainList is restored at the top of each case, but fGroupID is not. TD02 is the only
        // default-group task any case moves out, so it is the only one that needs its identifier
        // cleared.
        Task("TD02")->fGroupID.clear();
    }
}

TEST_F(BoardMovesTest, OnlyTasksFromAnotherGroupAreMarkedChanged) {
    // Flags are cleared first, so any fNeedToSave seen afterwards comes from these moves alone.
    for (const auto& task : TaskStore->fItems)
        task->fNeedToSave = false;
    ASSERT_TRUE(MoveBoardCards(*TaskStore, Tasks("TA02"), Task("TA02"), Group("GRPA"), Task("TA04")));
    // The default group's tasks carry no group identifier: reordering them changes no task either.
    ASSERT_TRUE(MoveBoardCards(*TaskStore, Tasks("TD02"), Task("TD02"), Group("GRP0"), Task("TD01")));
    EXPECT_FALSE(Task("TA02")->fNeedToSave);
    EXPECT_FALSE(Task("TD02")->fNeedToSave);
    // A reorder within one column marks no task changed, but it still queues a main-list save and
    // sends the signal.
    EXPECT_EQ(queued_, (std::vector<TSaveSettings>{ssMainList, ssMainList}));
    EXPECT_EQ(sent_, 2) << "once per move";

    ASSERT_TRUE(MoveBoardCards(*TaskStore, Tasks("TB01"), Task("TB01"), Group("GRPA"), nullptr));
    EXPECT_TRUE(Task("TB01")->fNeedToSave);
    EXPECT_EQ(Task("TB01")->fGroupID, u"GRPA"_s);
    EXPECT_EQ(Task("TB01")->fLeftBlockColor, Group("GRPA")->fColorBlock)
        << "the task takes its group's colours";
}

// The fourth BoardItem field marks the item as selected. A selected card in the source's own
// column is part of what is dragged, so dropping onto it does nothing. A selected card in another
// column is a valid target.
TEST_F(BoardMovesTest, DropDecisions) {
    TZB_Group* a = Group("GRPA");
    TZB_Group* b = Group("GRPB");
    const BoardItem none;
    const BoardItem cardA1{BoardItemKind::Card, Task("TA01"), a, true};
    const BoardItem cardA2{BoardItemKind::Card, Task("TA02"), a, false};
    const BoardItem selectedA3{BoardItemKind::Card, Task("TA03"), a, true};
    const BoardItem cardB1{BoardItemKind::Card, Task("TB01"), b, true};
    const BoardItem headerA{BoardItemKind::Header, nullptr, a, false};
    const BoardItem headerB{BoardItemKind::Header, nullptr, b, false};
    const BoardItem columnB{BoardItemKind::Column, nullptr, b, false};
    // A card whose item names no group cannot be placed, so any drop of it is refused.
    const BoardItem groupless{BoardItemKind::Card, Task("TA01"), nullptr, false};
    struct Case {
        const char* name;
        BoardItem source;
        BoardItem target;
        BoardDropAction action;
    };
    const Case cases[] = {
        {"no source", none, cardA2, BoardDropAction::Nothing},
        {"no target", cardA1, none, BoardDropAction::Nothing},
        {"onto itself", cardA1, cardA1, BoardDropAction::Nothing},
        {"onto a selected card of its column", cardA1, selectedA3, BoardDropAction::Nothing},
        {"without a group", groupless, cardA2, BoardDropAction::Nothing},
        {"header onto itself", headerA, headerA, BoardDropAction::Nothing},
        {"card onto a card", cardA1, cardA2, BoardDropAction::MoveCards},
        {"card onto a selected card elsewhere", cardA1, cardB1, BoardDropAction::MoveCards},
        {"card onto a header", cardA1, headerB, BoardDropAction::MoveCards},
        {"card onto a column", cardA1, columnB, BoardDropAction::MoveCards},
        {"header onto a header", headerA, headerB, BoardDropAction::MoveColumn},
        {"header onto a card", headerA, cardB1, BoardDropAction::MoveColumn},
        {"header onto a column", headerA, columnB, BoardDropAction::MoveColumn},
    };
    // A header source always yields MoveColumn and a card source MoveCards, whatever kind the
    // target is, once the refusals above are ruled out.
    for (const Case& c : cases)
        EXPECT_EQ(DecideBoardDrop(c.source, c.target), c.action) << c.name;
}

} // namespace
