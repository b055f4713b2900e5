/*
 * Checks ApplyTrelloMirror, which applies a scanned Trello mirror to the task store. Open linked
 * tasks take their card's title, due date and colour labels; fields a pending local edit set are
 * kept; new tasks are made from the member's cards; and the rules run afterwards. The fixture
 * builds one synchronised board, a TrelloMirrorView carrying the boards, member id, excluded
 * addresses and pending writes, and records host calls and notifier popups. Apply recomputes each
 * card's colour labels before handing the view over, so tests edit cards first and call Apply
 * after. TrelloScanRulesTest swaps in the program's rules engine, giving it a mirror lookup of the
 * board.
 */
#include "ui/logic/trello/TrelloScanApply.h"

#include "core/rules/RulesEngine.h"
#include "core/rules/RulesEngineSeam.h"
#include "core/rules/RulesTrelloMirror.h"
#include "core/store/Notifier.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/TaskSettings.h"
#include "core/trello/TrelloAddress.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "online/TrelloReplies.h"
#include "ui/logic/rules/TaskRulesApply.h"

#include "tests/support/DateAt.h"
#include "tests/support/RecordingNotifier.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TaskStoreFixture.h"

using namespace Qt::StringLiterals;

namespace {

class RecordingScanHost final : public TrelloScanHost {
public:
    QStringList steps;
    // Logged by title, since the fixture's task UIDs say nothing about which card a task follows.
    void LinkedTaskChanged(TZB_Task& task) override { steps.append(u"changed "_s + task.fTitle); }
    void TasksCreated(const QList<TZB_Task*>& tasks) override {
        steps.append(u"created "_s + QString::number(tasks.size()));
    }
    // Marks a change to the main list; the creation tests expect it before the "created" entry.
    void MainListChanged() override { steps.append(u"order"_s); }
};

class RecordingRulesHost final : public TaskRulesHost {
public:
    QStringList steps;
    void MoveTaskToGroup(TZB_Task& task, const QString& groupUID) override {
        steps.append(u"group "_s + task.fTitle + u" "_s + groupUID);
    }
    void MoveImportantToTop(TZB_Task& task) override { steps.append(u"top "_s + task.fTitle); }
    void RefreshTask(TZB_Task& task) override { steps.append(u"refresh "_s + task.fTitle); }
};

QString LinkOf(const QString& shortLink) {
    // Builds the card address that the scan matches linked tasks against.
    return TrelloCardAddressPrefix + shortLink;
}

// One board chosen for synchronisation, its labels in four colours (two of them the same), and
// the member "me".
class TrelloScanApplyTest : public TaskStoreFixture {
protected:
    void SetUp() override {
        SetAppTextsEn();
        // Popups go to the recording notifier until TearDown unsets it.
        SetCurrentNotifier(&notifier);
        board.ID = u"b1"_s;
        board.ActiveSync = true;
        // The two green labels differ only in letter case, so the tests can check they give one
        // colour label; the sky label has no name.
        board.Labels = {{u"lg"_s, u"Done"_s, u"GREEN_dark"_s, u"b1"_s},
                        {u"ls"_s, QString(), u"sky_light"_s, u"b1"_s},
                        {u"lr"_s, u"Urgent"_s, u"red"_s, u"b1"_s},
                        {u"lg2"_s, u"Also green"_s, u"green_dark"_s, u"b1"_s}};
        // Only cards listing this member become new tasks.
        view.memberId = u"me"_s;
    }
    void TearDown() override { SetCurrentNotifier(nullptr); }

    TTrelloCard& AddCard(const QString& shortLink, const QString& title,
                         const QStringList& members = {u"me"_s}) {
        TTrelloCard card;
        // Deriving the id from the short link gives each card a distinct id.
        card.ID = u"id"_s + shortLink;
        card.BoardID = board.ID;
        card.ShortLink = shortLink;
        card.Title = title;
        card.Members = members;
        board.Cards.append(card);
        // Returns a reference into board.Cards, which a later append may reallocate, so callers
        // finish editing a card before adding the next.
        return board.Cards.last();
    }

    TZB_Task& AddLinkedTask(const QString& title, const QString& link) {
        // The store starts empty, so the UIDs run TSK0, TSK1 and so on.
        TZB_Task& task = AddTask(u"TSK%1"_s.arg(TaskStore->fItems.size()));
        task.fTitle = title;
        task.fLink = link;
        // The link kind and the Trello flag come from the address itself, so only true card
        // addresses mark a Trello task.
        task.fLinkType = LinkKindOf(task.fLink);
        task.fIsTrelloTask = task.fLinkType == lnk_Trello;
        return task;
    }

    TrelloScanApplied Apply(bool createNewTasks = false) {
        // Recomputed on every call, so label edits made after AddCard reach the scan.
        for (TTrelloCard& card : board.Cards)
            card.ZB_Labels = board.ColorLabelsInCardOrder(card.Labels);
        // The fixture board comes first, then any boards in otherBoards.
        view.boards = {board};
        for (const TTrelloBoard& other : std::as_const(otherBoards))
            view.boards.append(other);
        // Rules are read through the pointer, so TrelloScanRulesTest can point it at the engine.
        return ApplyTrelloMirror(*TaskStore, view, createNewTasks, *rules, rulesHost, host);
    }

    QStringList NoticeTexts() const {
        QStringList texts;
        // Joins each popup as "title: text" so a notice can be compared with one string.
        for (const Popup& popup : notifier.popups)
            texts.append(popup.title + u": "_s + popup.text);
        return texts;
    }

    // The milliseconds let tests see that creation dates keep whole seconds only: 10:20:30.456
    // becomes 10:20:30.
    FakeClock clock_{At(2024, 3, 5, 10, 20, 30, 456)};
    ScopedClock clockScope_{clock_};
    RecordingNotifier notifier;
    RecordingScanHost host;
    RecordingRulesHost rulesHost;
    NoRules noRules;
    // TrelloScanRulesTest points this at the engine seam.
    RulesSeam* rules = &noRules;
    TTrelloBoard board;
    QList<TTrelloBoard> otherBoards;
    TrelloMirrorView view;
};

TEST_F(TrelloScanApplyTest, ALinkedTaskTakesTheCardsTitleDueDateAndColourLabels) {
    TZB_Task& task = AddLinkedTask(u"Old title"_s, LinkOf(u"AbC1"_s));
    task.fPlanToComplete = At(2024, 4, 1, 9, 0);
    task.fLabColors = {ColorLabelRed};
    TTrelloCard& card = AddCard(u"AbC1"_s, u"New title"_s);
    card.DateDue = At(2024, 5, 2, 18, 1);
    card.Labels = {u"ls"_s, u"lg"_s, u"lg2"_s}; // the two green_dark labels give one colour label

    const TrelloScanApplied applied = Apply();

    EXPECT_EQ(task.fTitle, u"New title"_s);
    EXPECT_EQ(task.fTXT_Title, u"New title"_s) << "the texts follow";
    EXPECT_EQ(task.fPlanToComplete, At(2024, 5, 2, 18, 1));
    // The colour labels follow the card's order, sky then green, and the task's red label is
    // replaced.
    EXPECT_EQ(task.fLabColors, (QList<TZB_ColorLabel*>{ColorLabelSkyLight, ColorLabelGreenDark}));
    EXPECT_TRUE(task.fNeedToSave);
    EXPECT_EQ(applied.changed, QList<TZB_Task*>{&task});
    // One task changed, so there is one changed call.
    EXPECT_EQ(host.steps, QStringList{u"changed New title"_s});

    // Nothing differs now: the next scan changes nothing, and a removed due date clears the task's.
    host.steps.clear();
    // The task already matches the card, so this scan reports nothing.
    EXPECT_TRUE(Apply().changed.isEmpty());
    board.Cards[0].DateDue = DateTime();
    Apply();
    EXPECT_TRUE(task.fPlanToComplete.IsZero());
    // Clearing the due date is a change, so it adds one more changed call after the list was
    // cleared.
    EXPECT_EQ(host.steps, QStringList{u"changed New title"_s});
    // Updating linked tasks raises no popup.
    EXPECT_TRUE(notifier.popups.empty());
}

TEST_F(TrelloScanApplyTest, ADueDateFromTrelloIsTheSameMomentInTheLocalTimeZone) {
    ScopedTimeZone zone("America/New_York"); // EDT in May, UTC-4
    TZB_Task& utc = AddLinkedTask(u"utc"_s, LinkOf(u"Utc1"_s));
    TZB_Task& offset = AddLinkedTask(u"offset"_s, LinkOf(u"Off1"_s));
    const auto cards = ParseTrelloCards(R"([
        {"id":"c1","name":"utc","shortLink":"Utc1","due":"2024-05-01T12:31:45.678Z","idLabels":[]},
        {"id":"c2","name":"offset","shortLink":"Off1","due":"2024-05-02T01:15:00.000+05:30","idLabels":[]}])",
                                        board.ID);
    ASSERT_TRUE(cards);
    board.Cards = *cards;
    Apply();
    // 12:31:45.678 UTC is 08:31:45 in New York; the expected value has no seconds, so seconds and
    // milliseconds are dropped.
    EXPECT_EQ(utc.fPlanToComplete, At(2024, 5, 1, 8, 31));
    // 01:15 at +05:30 is 19:45 UTC on 1 May, which is 15:45 on 1 May in New York.
    EXPECT_EQ(offset.fPlanToComplete, At(2024, 5, 1, 15, 45)) << "the day before, here";
}

TEST_F(TrelloScanApplyTest, APendingEditKeepsItsFieldsAndTheOthersFollowTheCard) {
    struct Case {
        const char* name;
        bool title, due, labels;
    };
    const Case cases[] = {
        {"title", true, false, false},
        {"due", false, true, false},
        {"labels", false, false, true},
        {"all", true, true, true},
    };
    for (const Case& c : cases) {
        // Each case gets its own short link and card, so the tasks of earlier cases are not
        // touched.
        TZB_Task& task = AddLinkedTask(u"Edited"_s, LinkOf(u"Card"_s + QString::fromLatin1(c.name)));
        task.fPlanToComplete = At(2024, 6, 1, 12, 0);
        task.fLabColors = {ColorLabelRed};
        TTrelloCard& card = AddCard(u"Card"_s + QString::fromLatin1(c.name), u"From Trello"_s);
        card.DateDue = At(2024, 7, 1, 8, 0);
        card.Labels = {u"ls"_s};
        TTrelloWrite write;
        write.TaskUID = task.fUID;
        write.CardUID = task.fLink;
        write.TitleSet = c.title;
        write.TitleString = u"Edited"_s;
        write.PlanToCompleteSet = c.due;
        write.PlanToCompleteDT = task.fPlanToComplete;
        // The Set flags say which fields the local edit changed; those fields keep the task's
        // values.
        write.SetLabels = c.labels;
        // An older edit of another task changes nothing here.
        TTrelloWrite other;
        other.TaskUID = u"someone else"_s;
        other.TitleSet = other.PlanToCompleteSet = other.SetLabels = true;
        // Putting the other task's write first shows the match goes by TaskUID, not by position in
        // the list.
        view.pendingWrites = {other, write};

        Apply();

        EXPECT_EQ(task.fTitle, c.title ? u"Edited"_s : u"From Trello"_s) << c.name;
        EXPECT_EQ(task.fPlanToComplete, c.due ? At(2024, 6, 1, 12, 0) : At(2024, 7, 1, 8, 0)) << c.name;
        // When the edit set labels the red colour stays; otherwise the card's sky label wins.
        EXPECT_EQ(task.fLabColors, QList<TZB_ColorLabel*>{c.labels ? ColorLabelRed : ColorLabelSkyLight})
            << c.name;
    }
}

TEST_F(TrelloScanApplyTest, OnlyOpenSynchronisedTasksLinkedByTheCardAddressAndTheExactShortLinkFollow) {
    AddCard(u"AbC1"_s, u"Card title"_s);
    struct Case {
        const char* link;
        bool completed, dontSync;
        bool follows;
    };
    // Scheme and host compare without regard to case, the short link compares exactly, and only
    // the card path on that host counts.
    const Case cases[] = {
        {"https://trello.com/c/AbC1", false, false, true},
        {"HTTPS://TRELLO.com/c/AbC1", false, false, true},
        {"https://trello.com/c/AbC1", true, false, false},
        {"https://trello.com/c/AbC1", false, true, false},
        {"https://trello.com/c/abc1", false, false, false},
        {"https://trello.com/b/AbC1", false, false, false},
        {"https://trello.com.example.org/c/AbC1", false, false, false},
        {"https://evil.example/c/AbC1", false, false, false},
        {"https://trello.com/c/Gone9", false, false, false}, // its card is not in the mirror
    };
    QList<TZB_Task*> tasks;
    for (const Case& c : cases) {
        TZB_Task& task = AddLinkedTask(u"Mine"_s, QString::fromLatin1(c.link));
        task.fCompleted = c.completed;
        // A completed task is given a completion date, as such tasks carry one.
        task.fDT_Completed = c.completed ? At(2024, 1, 1) : DateTime();
        task.fDontSync = c.dontSync;
        tasks.append(&task);
    }
    Apply();
    // Every task points at the one card, so its title shows whether it followed the card.
    for (qsizetype i = 0; i < tasks.size(); ++i)
        EXPECT_EQ(tasks[i]->fTitle, cases[i].follows ? u"Card title"_s : u"Mine"_s) << cases[i].link;
}

TEST_F(TrelloScanApplyTest, ACardWithMissingOrHostileFieldsLeavesTheTaskWithWhatItHad) {
    TZB_Task& lacking = AddLinkedTask(u"Kept"_s, LinkOf(u"Lack1"_s));
    lacking.fPlanToComplete = At(2024, 6, 1, 12, 0);
    lacking.fLabColors = {ColorLabelRed};
    TZB_Task& hostile = AddLinkedTask(u"Plain"_s, LinkOf(u"Html1"_s));
    TZB_Task& huge = AddLinkedTask(u"Short"_s, LinkOf(u"Huge1"_s));
    // A title of 1,048,576 characters, far longer than TrelloCardTitleMax; the task is expected to
    // get only that many.
    const QString megabyte(1 << 20, u'\u00e9');
    const auto cards = ParseTrelloCards(QStringLiteral(R"([
        {"id":"c1","shortLink":"Lack1","due":"yesterday","idLabels":"lr"},
        {"id":"c2","name":"<b>bold</b> <img src=x onerror=alert(1)>","shortLink":"Html1","due":null,"idLabels":[]},
        {"id":"c3","name":"%1","shortLink":"Huge1","idLabels":[]},
        {"id":"c4","name":"No link","due":"2024-05-01T12:00:00.000Z","idMembers":["me"]},
        {"name":"no id","shortLink":"Lack1"}])")
                                            .arg(megabyte)
                                            .toUtf8(),
                                        board.ID);
    // Parsing must succeed even though single cards have missing or wrongly typed fields.
    ASSERT_TRUE(cards);
    board.Cards = *cards;

    // New tasks are switched on, so the card without a short link would be made into a task if
    // that were allowed.
    Apply(true);

    // A card with no name, an unreadable due date and labels that are not a list leaves title, due
    // date and colour labels as they were.
    EXPECT_EQ(lacking.fTitle, u"Kept"_s);
    EXPECT_EQ(lacking.fPlanToComplete, At(2024, 6, 1, 12, 0));
    EXPECT_EQ(lacking.fLabColors, QList<TZB_ColorLabel*>{ColorLabelRed});
    EXPECT_EQ(hostile.fTitle, u"<b>bold</b> <img src=x onerror=alert(1)>"_s) << "plain text, as written";
    EXPECT_EQ(huge.fTitle, QString(TrelloCardTitleMax, u'\u00e9'));
    EXPECT_EQ(TaskStore->fItems.size(), 3u) << "a card without a short link makes no task";
}

TEST_F(TrelloScanApplyTest, TheMembersOpenCardsOfChosenBoardsBecomeTasksOnceWithOneNotice) {
    TTrelloCard& first = AddCard(u"New1"_s, u"First card"_s);
    first.DateDue = At(2024, 5, 2, 18, 1);
    first.Labels = {u"lr"_s, u"ls"_s};
    AddCard(u"New2"_s, u"Second card"_s);
    AddCard(u"Arch1"_s, u"Archived"_s).Archived = true;
    AddCard(u"Other1"_s, u"Not mine"_s, {u"someone"_s});
    AddCard(u"Nobody1"_s, u"Without members"_s, {});
    AddCard(u"Excl1"_s, u"Excluded"_s);
    AddCard(u"Had1"_s, u"Already a task"_s);
    AddCard(QString(), u"No short link"_s);
    // A second card with the same short link does not make a second task.
    AddCard(u"New1"_s, u"The same card again"_s);
    TTrelloBoard notChosen;
    notChosen.ID = u"b2"_s;
    TTrelloCard elsewhere;
    elsewhere.ShortLink = u"B2card"_s;
    elsewhere.Title = u"Board not chosen"_s;
    elsewhere.Members = {u"me"_s};
    notChosen.Cards = {elsewhere};
    otherBoards = {notChosen};
    // This address differs from the card's only in the case of scheme and host, and still excludes
    // the card.
    view.excludedCards = {u"HTTPS://Trello.com/c/Excl1"_s};
    TZB_Task& had = AddLinkedTask(u"Already a task"_s, u"https://TRELLO.COM/c/Had1"_s);
    // The existing task is completed, yet it still keeps its card from becoming a new task.
    had.fCompleted = true;
    had.fDT_Completed = At(2024, 1, 1);

    const TrelloScanApplied applied = Apply(true);

    ASSERT_EQ(applied.created.size(), 2);
    EXPECT_EQ(applied.counted, 2);
    const TZB_Task* task = applied.created[0];
    EXPECT_EQ(task->fTitle, u"First card"_s);
    // The new task's address is written in lower-case form with the card's short link.
    EXPECT_EQ(task->fLink, u"https://trello.com/c/New1"_s);
    EXPECT_EQ(task->fLinkType, lnk_Trello);
    EXPECT_TRUE(task->fIsTrelloTask);
    EXPECT_EQ(task->fPlanToComplete, At(2024, 5, 2, 18, 1));
    EXPECT_EQ(task->fClient, u"CLG0"_s);
    EXPECT_EQ(task->fCategory, u"CTG0"_s);
    // The colour labels follow the card's label order, red then sky.
    EXPECT_EQ(task->fLabColors, (QList<TZB_ColorLabel*>{ColorLabelRed, ColorLabelSkyLight}));
    EXPECT_EQ(task->fDT_Created, At(2024, 3, 5, 10, 20, 30)) << "now, whole seconds";
    EXPECT_EQ(applied.created[1]->fTitle, u"Second card"_s);
    // The new tasks are added to the main list in card order.
    EXPECT_EQ(TaskStore->fMainList, (QStringList{applied.created[0]->fUID, applied.created[1]->fUID}));
    // The main-list change is reported before the creation.
    EXPECT_EQ(host.steps, (QStringList{u"order"_s, u"created 2"_s}));
    // One notice covers all the tasks made by the scan.
    EXPECT_EQ(NoticeTexts(), QStringList{u"New tasks: 2 new tasks were automatically created."_s});

    // The next scan makes none of them again and says nothing.
    notifier.popups.clear();
    host.steps.clear();
    EXPECT_TRUE(Apply(true).created.isEmpty());
    EXPECT_TRUE(host.steps.isEmpty());
    EXPECT_TRUE(notifier.popups.empty());

    // Its task gone and its link excluded, as deleting does, the card is not made again either.
    view.excludedCards.append(applied.created[0]->fLink);
    // Removing the task and excluding its address together is what deleting a task does.
    std::erase_if(TaskStore->fItems,
                  [&applied](const auto& item) { return item.get() == applied.created[0]; });
    // Invalidated because fItems was edited directly, so lookups by UID no longer find the removed
    // task.
    TaskStore->InvalidateUidIndex();
    EXPECT_TRUE(Apply(true).created.isEmpty());
    // One more card gives the notice for one.
    AddCard(u"New4"_s, u"Fourth card"_s);
    EXPECT_EQ(Apply(true).created.size(), 1);
    // One task gives the singular wording.
    EXPECT_EQ(NoticeTexts(), QStringList{u"New tasks: One new task was automatically created."_s});
}

TEST_F(TrelloScanApplyTest, WithTheSwitchOffOrWithoutTheMemberNoTaskIsMade) {
    AddCard(u"New1"_s, u"Card"_s);
    // With the switch off no task is made, even for the member's card.
    EXPECT_TRUE(Apply(false).created.isEmpty());
    // Without a member id no card counts as the member's.
    view.memberId.clear();
    EXPECT_TRUE(Apply(true).created.isEmpty());
    EXPECT_TRUE(TaskStore->fItems.empty());
    EXPECT_TRUE(notifier.popups.empty());
}

// The program's rules engine, its Trello triggers reading the client's kind of mirror.
class TrelloScanRulesTest : public TrelloScanApplyTest {
protected:
    void SetUp() override {
        TrelloScanApplyTest::SetUp();
        // From here on the scan runs the real engine through its seam.
        rules = &engineSeam;
        // Adds the group that the new-task rule moves tasks into.
        AddGroup(u"GRP000000000000000009"_s);
        // Cards are placed in lists by these ids, and the list triggers match on them.
        board.Lists = {{u"lDone"_s, u"Done"_s, u"b1"_s}, {u"lNext"_s, u"Next"_s, u"b1"_s}};
    }
    void TearDown() override {
        // Unset before the base TearDown, so the engine holds no pointer to mirror_ once the
        // fixture is gone.
        RulesEngine->SetTrelloMirror(nullptr);
        TrelloScanApplyTest::TearDown();
    }

    void Rule(TRulesType type, const QString& value, TRulesTriggerType trigger, const QString& triggerValue) {
        // Adds an unnamed rule of `type` with `value`, then gives it a single trigger.
        RulesEngine->RuleList.push_back(std::make_unique<TRules>(QString(), value, type, RulesEngine));
        RulesEngine->RuleList.back()->AddTrigger(trigger, triggerValue);
    }

    // Lends the engine a mirror of the board as it is, as the window does for each scan.
    TrelloScanApplied ApplyWithMirror(bool createNewTasks) {
        // Labels are computed before the record is built, so the engine's mirror and the scan see
        // the same labels.
        for (TTrelloCard& card : board.Cards)
            card.ZB_Labels = board.ColorLabelsInCardOrder(card.Labels);
        TrelloMirrorRecord record;
        record.boards = {ToRecord(board)};
        // Kept in mirror_ so the lookup lives as long as the engine uses it during Apply.
        mirror_ = std::make_unique<TrelloMirrorLookup>(record);
        RulesEngine->SetTrelloMirror(mirror_.get());
        return Apply(createNewTasks);
    }

    // Wraps the global engine so the scan can call it through RulesSeam.
    RulesEngineSeam engineSeam{*RulesEngine};
    std::unique_ptr<TrelloMirrorLookup> mirror_;
};

TEST_F(TrelloScanRulesTest, AfterAScanTheRulesActOnALinkedTaskWithItsCardAsTheScanLeftIt) {
    Rule(trCompleted, QString(), raTrelloInList, u"lDone"_s);
    Rule(trImportantTask, QString(), raTrelloLabel, u"lr"_s);
    TZB_Task& moved = AddLinkedTask(u"Moved"_s, LinkOf(u"Done1"_s));
    TZB_Task& labelled = AddLinkedTask(u"Labelled"_s, LinkOf(u"Red1"_s));
    AddCard(u"Done1"_s, u"Moved"_s).ListID = u"lDone"_s;
    TTrelloCard& red = AddCard(u"Red1"_s, u"Labelled"_s);
    red.ListID = u"lNext"_s;
    red.Labels = {u"lr"_s};

    ApplyWithMirror(false);

    EXPECT_TRUE(moved.fCompleted);
    // Completed at the clock's time in whole seconds.
    EXPECT_EQ(moved.fDT_Completed, At(2024, 3, 5, 10, 20, 30));
    EXPECT_FALSE(labelled.fCompleted);
    EXPECT_TRUE(labelled.fImportant);
    // Completing needs only a refresh; making a task important moves it to the top before its
    // refresh.
    EXPECT_EQ(rulesHost.steps, (QStringList{u"refresh Moved"_s, u"top Labelled"_s, u"refresh Labelled"_s}));
}

TEST_F(TrelloScanRulesTest, ATaskMadeFromACardMeetsTheNewTaskRulesAndOneTheyCompleteIsNotCounted) {
    Rule(trCompleted, QString(), raTrelloInList, u"lDone"_s);
    Rule(trGroup, u"GRP000000000000000009"_s, raNewTask, QString());
    AddCard(u"Open1"_s, u"Open card"_s).ListID = u"lNext"_s;
    AddCard(u"Done1"_s, u"Done card"_s).ListID = u"lDone"_s;

    const TrelloScanApplied applied = ApplyWithMirror(true);

    ASSERT_EQ(applied.created.size(), 2);
    // The task its rule completed is made and reported, but left out of the count.
    EXPECT_EQ(applied.counted, 1);
    EXPECT_FALSE(applied.created[0]->fCompleted);
    EXPECT_TRUE(applied.created[1]->fCompleted) << "made, but completed by its rule";
    for (const TZB_Task* task : applied.created)
        EXPECT_EQ(task->fGroupID, u"GRP000000000000000009"_s) << task->fTitle.toStdString();
    EXPECT_EQ(NoticeTexts(), QStringList{u"New tasks: One new task was automatically created."_s});
    EXPECT_EQ(host.steps, (QStringList{u"order"_s, u"created 2"_s})) << "the order is saved for both";
}

} // namespace
