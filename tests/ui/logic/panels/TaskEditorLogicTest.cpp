/*
 * Tests the task editor's pure logic with table-driven cases. The cases cover the tick and mark in
 * the limit and plan menus, and whether an edit's text becomes a change. They also cover the
 * change requests that write a task, the fill that turns a task into the editor's display texts,
 * and where the label pills sit. Fixture tests run on the task store from TaskStoreFixture, with
 * English texts and a fake clock held at one fixed moment, so texts and marks that depend on the
 * date repeat. Plain TEST cases need no store and take their moment as an argument. Each table
 * loop uses SCOPED_TRACE so a failing row names itself.
 */
#include "ui/logic/panels/TaskEditorEdits.h"
#include "ui/logic/panels/TaskEditorFill.h"
#include "ui/logic/panels/TaskEditorMenus.h"
#include "ui/logic/panels/TaskEditorPills.h"

#include "core/store/TaskStore.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"

#include "tests/support/DateAt.h"
#include "tests/support/TaskStoreFixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Sets English texts and holds the clock for the whole test. useClock_ is built from clock_, and
// members are constructed in declaration order, so clock_ must stay declared above it.
class TaskEditorLogic : public TaskStoreFixture {
protected:
    TaskEditorLogic() { SetAppTextsEn(); }
    FakeClock clock_{At(2024, 6, 14, 10, 0)};
    ScopedClock useClock_{clock_};
};

// Per the table, whole hours of 1, 2 and 60 get the standard tick with that hour marked. Zero
// means no limit. Any other value gets the custom tick. The floor hour is marked only for 90 and
// 150 minutes, for example 150 / 60 = 2. For 59, 180 and 3900 minutes no hour is marked.
TEST(TaskEditorMenus, LimitMenuTicksAndMarksByTheLimit) {
    const struct {
        int minutes;
        LimitCheck check;
        int markedHours;
    } cases[] = {
        {0, LimitCheck::NoLimit, 0},   {90, LimitCheck::Custom, 1},      {120, LimitCheck::Standard, 2},
        {60, LimitCheck::Standard, 1}, {3600, LimitCheck::Standard, 60}, {150, LimitCheck::Custom, 2},
        {180, LimitCheck::Custom, 0},  {3900, LimitCheck::Custom, 0},    {59, LimitCheck::Custom, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(LimitMenuMarksFor(c.minutes), (LimitMenuMarks{c.check, c.markedHours}));
    }
}

TEST(TaskEditorMenus, PlanMenuMarksOnlyTheExactMomentOfAButton) {
    // The current moment carries 12 seconds, so the cases show that those seconds do not move the
    // moments that the buttons stand for.
    const DateTime now = At(2024, 6, 14, 10, 0, 12);
    const PlanButton today15{PlanDay::Today, 15};
    const PlanButton tomorrow12{PlanDay::Tomorrow, 12};
    const struct {
        const char* name;
        DateTime plan;
        PlanCheck check;
        std::optional<PlanButton> marked;
    } cases[] = {
        {"none", DateTime(), PlanCheck::NoDeadline, std::nullopt},
        {"today 15:00", At(2024, 6, 14, 15, 0), PlanCheck::Today, today15},
        {"today 15:30", At(2024, 6, 14, 15, 30), PlanCheck::Custom, std::nullopt},
        {"today 15:00:01", At(2024, 6, 14, 15, 0, 1), PlanCheck::Custom, std::nullopt},
        {"tomorrow 12:00", At(2024, 6, 15, 12, 0), PlanCheck::Tomorrow, tomorrow12},
        {"yesterday 12:00", At(2024, 6, 13, 12, 0), PlanCheck::Custom, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlanMenuMarksFor(c.plan, now), (PlanMenuMarks{c.check, c.marked}));
    }
    // A button's moment is its hour, at minute zero, on the day it names, counted from now.
    EXPECT_EQ(PlanButtonMoment({PlanDay::Tomorrow, 18}, now), At(2024, 6, 15, 18, 0));
}

// Per the table, a title is committed only when the trimmed edit text differs from both the text
// the edit was filled with and the task's current title. An empty or blank edit commits the "No
// task name" text instead.
TEST(TaskEditorEdits, AnEditCommitsOnlyATrimmedTextThatDiffers) {
    // A plain TEST does not run the fixture's constructor, so it sets the texts itself; the
    // replacement title for a blank edit comes from them.
    SetAppTextsEn();
    // A title longer than the edit shows: the edit is filled with only its first 150 characters,
    // as in shownOfLong.
    const QString longTitle(10000, u'x');
    const QString shownOfLong = longTitle.left(150);
    const struct {
        const char* name;
        QString shown, filled, current;
        std::optional<QString> title;
    } cases[] = {
        {"unchanged", u"Buy milk"_s, u"Buy milk"_s, u"Buy milk"_s, std::nullopt},
        {"blanks around", u"  Buy milk \t"_s, u"Buy milk"_s, u"Buy milk"_s, std::nullopt},
        {"new text, trimmed", u" Buy bread "_s, u"Buy milk"_s, u"Buy milk"_s, u"Buy bread"_s},
        {"cleared", u""_s, u"Buy milk"_s, u"Buy milk"_s, u"No task name"_s},
        {"only blanks", u"   "_s, u"Buy milk"_s, u"Buy milk"_s, u"No task name"_s},
        // The edit holds 150 characters of a longer title: untouched, it must not cut the title.
        {"untouched long title", shownOfLong, shownOfLong, longTitle, std::nullopt},
        {"long title edited", shownOfLong + u"y"_s, shownOfLong, longTitle, shownOfLong + u"y"_s},
        {"typed what the task has", u"Buy milk"_s, u"Old"_s, u"Buy milk"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TitleEditChange(c.shown, c.filled, c.current), c.title);
    }
}

TEST(TaskEditorEdits, TheLinkEditsPlaceholderIsNoLink) {
    const struct {
        const char* name;
        QString shown, filled, current;
        std::optional<QString> link;
    } cases[] = {
        {"placeholder untouched", u"https://"_s, u"https://"_s, u""_s, std::nullopt},
        {"placeholder cleared", u""_s, u"https://"_s, u""_s, std::nullopt},
        {"link typed", u" http://example.org "_s, u"https://"_s, u""_s, u"http://example.org"_s},
        {"link cleared", u""_s, u"http://example.org"_s, u"http://example.org"_s, u"https://"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinkEditChange(c.shown, c.filled, c.current), c.link);
    }
}

// An edit is refilled only when it lacks focus and still shows the text it was filled with. The
// third argument is that filled text.
TEST(TaskEditorEdits, ARefreshLeavesAnEditTheUserWorksIn) {
    const struct {
        bool focus;
        QString shown;
        bool refill;
    } cases[] = {
        {false, u"Title"_s, true},
        {true, u"Title"_s, false},        // focused: the user may start typing any moment
        {false, u"Title typed"_s, false}, // text typed and not committed
        {true, u"Title typed"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + (c.focus ? " focused" : ""));
        EXPECT_EQ(MayRefillEdit(c.focus, c.shown, u"Title"_s), c.refill);
    }
}

// The task is found again by its identifier each time and not kept as a pointer. So once the task
// is deleted the lookup yields nullptr. An empty identifier or a null store yields nullptr too.
TEST_F(TaskEditorLogic, AnEditFindsItsTaskByIdentifierAndNothingOnceItIsGone) {
    TZB_Task& task = AddTask(u"TSK1"_s);
    EXPECT_EQ(EditedTask(TaskStore, u"TSK1"_s), &task);
    TaskStore->DeleteTasks({&task});
    EXPECT_EQ(EditedTask(TaskStore, u"TSK1"_s), nullptr);
    EXPECT_EQ(EditedTask(TaskStore, QString()), nullptr);
    EXPECT_EQ(EditedTask(nullptr, u"TSK1"_s), nullptr);
}

TEST_F(TaskEditorLogic, ChangesGoThroughChangeRequestsThatMarkTheTaskForSaving) {
    TZB_Task& task = AddTask(u"TSK1"_s);
    task.fTimeLimit = 120;
    // Clears the store's flag first, so that the check further down proves ApplyLimit raised it.
    TaskStore->fNeedSaveTasks = false;

    // Each Apply call answers whether it changed anything. Writing the value the task already has
    // returns false and leaves the task unmarked.
    EXPECT_FALSE(ApplyLimit(task, 120)) << "the limit the task has changes nothing";
    EXPECT_FALSE(task.fNeedToSave);
    EXPECT_TRUE(ApplyLimit(task, 90));
    EXPECT_EQ(task.fTimeLimit, 90);
    // 90 minutes show as 1 hour 30, so the limit's display text is rebuilt as part of the change.
    EXPECT_EQ(task.fTXT_TimeLimit, u"1:30 h."_s) << "the display texts follow";
    EXPECT_TRUE(task.fNeedToSave);
    EXPECT_TRUE(TaskStore->fNeedSaveTasks);

    EXPECT_TRUE(ApplyTitle(task, u"New"_s));
    EXPECT_EQ(task.fTitle, u"New"_s);
    EXPECT_TRUE(ApplyPlan(task, At(2024, 6, 14, 15, 0)));
    EXPECT_EQ(task.fPlanToComplete, At(2024, 6, 14, 15, 0));
    // The three flags are, in order, important, don't stop on idle and don't sync, as the next
    // check reads them.
    EXPECT_TRUE(ApplyFlags(task, {true, true, false}));
    EXPECT_TRUE(task.fImportant && task.fDontStopOnIdle && !task.fDontSync);
    EXPECT_TRUE(ApplyRepeat(task, tsk_rp_Weekly));

    TZB_Task& trello = AddTask(u"TSK2"_s);
    // A link to a trello.com card turns the task into a Trello task, and per the next check such a
    // task refuses a repeat.
    EXPECT_TRUE(ApplyLink(trello, u"https://trello.com/c/abc123/1-card"_s));
    EXPECT_TRUE(trello.fIsTrelloTask);
    EXPECT_FALSE(ApplyRepeat(trello, tsk_rp_Monthly)) << "a Trello task never repeats";
    // Removing the Trello link clears both the link and the Trello flag. A second removal finds
    // nothing and returns false.
    EXPECT_TRUE(RemoveTrelloLink(trello));
    EXPECT_FALSE(trello.fIsTrelloTask);
    EXPECT_TRUE(trello.fLink.isEmpty());
    EXPECT_FALSE(RemoveTrelloLink(trello));
}

// The index is a position in fLabColors. Removing index 1 drops Blue, so afterwards index 2 is
// past the end of the two labels left and the call returns false.
TEST_F(TaskEditorLogic, AClickOnAPillsGlyphTakesThatLabelOff) {
    TZB_Task& task = AddTask(u"TSK1"_s);
    task.fLabColors = {ColorLabelRed, ColorLabelBlue, ColorLabelLime};
    EXPECT_TRUE(RemoveOwnLabel(TaskStore, task, 1, clock_.Now()));
    EXPECT_EQ(task.fLabColors, (QList<TZB_ColorLabel*>{ColorLabelRed, ColorLabelLime}));
    EXPECT_TRUE(task.fNeedToSave);
    EXPECT_FALSE(RemoveOwnLabel(TaskStore, task, 2, clock_.Now()));
}

// Client and category texts are the parent's name, then " > ", then the child's name. Any
// identifier the store does not know, whether blank-looking, short or empty, shows as "not
// selected".
TEST_F(TaskEditorLogic, TheFillShowsNamesOrNotSelected) {
    TaskStore->CreateCategory(u"CLF20240101000001"_s, u"Acme"_s, QString(), true);
    TaskStore->CreateCategory(u"CLG20240101000002"_s, u"Web shop"_s, u"CLF20240101000001"_s, true);
    TaskStore->CreateCategory(u"CTF20240101000003"_s, u"Work"_s, QString(), false);
    TaskStore->CreateCategory(u"CTG20240101000004"_s, u"Design"_s, u"CTF20240101000003"_s, false);
    TZB_Task& task = AddTask(u"TSK1"_s);
    // The context holds the store, the running task (none here), its running seconds and an
    // optional Trello card.
    const TaskEditorContext context{TaskStore, nullptr, 0, std::nullopt};

    const struct {
        const char* name;
        QString client, category;
        QString clientText, categoryText;
    } cases[] = {
        {"blank entries", u"CLG0"_s, u"CTG0"_s, u"Client not selected"_s, u"Category not selected"_s},
        {"known items", u"CLG20240101000002"_s, u"CTG20240101000004"_s, u"Acme > Web shop"_s,
         u"Work > Design"_s},
        {"short identifiers", u"CLG1"_s, u""_s, u"Client not selected"_s, u"Category not selected"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        task.fClient = c.client;
        task.fCategory = c.category;
        const TaskEditorFill fill = FillTaskEditor(task, context);
        EXPECT_EQ(fill.client, c.clientText);
        EXPECT_EQ(fill.category, c.categoryText);
    }
}

// Every row text of the fill is checked against a completed monthly task with a 90-minute limit,
// no plan, no link and no note.
TEST_F(TaskEditorLogic, TheFillWritesEveryRowFromTheTask) {
    TZB_Task& task = AddTask(u"TSK1"_s);
    task.fTitle = u"Report"_s;
    task.fAllSec = 5400;
    task.fAttCount = 3;
    task.fTimeLimit = 90;
    task.fTaskRepeat = tsk_rp_Monthly;
    task.fCompleted = true;
    // The fields above were written directly and not through the change requests, so SetText
    // rebuilds the task's display texts before the fill.
    task.SetText();
    const TaskEditorFill fill = FillTaskEditor(task, {TaskStore, nullptr, 0, std::nullopt});
    EXPECT_EQ(fill.title, u"Report"_s);
    // 5400 seconds are 90 minutes, shown as 1:30 h.
    EXPECT_EQ(fill.totalTime, u"Total time: 1:30 h."_s);
    EXPECT_EQ(fill.attemptCount, u"Attempts count: 3"_s);
    EXPECT_EQ(fill.limit, u"Limit: 1:30 h."_s);
    EXPECT_EQ(fill.plan, u"No deadline set"_s);
    EXPECT_EQ(fill.repeat, u"Monthly task"_s);
    EXPECT_EQ(fill.link, u"https://"_s);
    EXPECT_EQ(fill.notePreview, u"no description"_s);
    EXPECT_EQ(fill.status, u"Task is completed"_s);
    EXPECT_EQ(fill.statusEntry, u"Cancel completion"_s);

    // The running task's total counts its running attempt.
    const TaskEditorFill running = FillTaskEditor(task, {TaskStore, &task, 600, std::nullopt});
    // When the task is the running one, its running seconds are added: 5400 + 600 = 6000 seconds =
    // 100 minutes = 1:40 h.
    EXPECT_EQ(running.totalTime, u"Total time: 1:40 h."_s);
    EXPECT_EQ(EditorLimitText(0), u"No limit set"_s);
}

// Without a Trello link the pills are the task's own labels. With one, they come from the loaded
// card. If the card is not loaded, the own labels show, with no Add pill, no glyphs and a
// card-missing note. Ten own labels leave no Add pill.
TEST_F(TaskEditorLogic, PillsComeFromTheCardOrTheTasksOwnLabels) {
    TZB_Task& task = AddTask(u"TSK1"_s);
    task.fLabColors = {ColorLabelRed, ColorLabelBlue};
    const EditorTrelloCard card{{{u"Urgent"_s, 0xFFFF0000}}, DateTime()};
    const QList<EditorLabelPill> own = {{ColorLabelRed->Title, ColorLabelRed->ColorBlock},
                                        {ColorLabelBlue->Title, ColorLabelBlue->ColorBlock}};
    const struct {
        const char* name;
        QString link;
        std::optional<EditorTrelloCard> card;
        int labels;
        QList<EditorLabelPill> pills;
        bool addPill, glyphs, missing;
    } cases[] = {
        {"own labels", QString(), std::nullopt, 2, own, true, true, false},
        {"ten labels: no Add", QString(), std::nullopt, 10, {}, false, true, false},
        {"card not loaded", u"https://trello.com/c/abc123"_s, std::nullopt, 2, own, false, false, true},
        {"card loaded", u"https://trello.com/c/abc123"_s, card, 2, card.labels, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        task.fLink = c.link;
        // fLink is written directly, so the link kind and the Trello flag are derived here by hand
        // to keep the three fields consistent.
        task.fLinkType = LinkKindOf(task.fLink);
        task.fIsTrelloTask = task.fLinkType == lnk_Trello;
        // Resets the labels each time, since an earlier row appended up to ten of them.
        task.fLabColors = {ColorLabelRed, ColorLabelBlue};
        for (int i = 2; i < c.labels; ++i)
            task.fLabColors.append(LabelPack->Labels[i + 10].get());
        const TaskEditorFill fill = FillTaskEditor(task, {TaskStore, nullptr, 0, c.card});
        // Only the two-label rows list the exact pills. The ten-label row checks only how many
        // there are.
        if (c.labels == 2) {
            EXPECT_EQ(fill.pills, c.pills);
        } else {
            EXPECT_EQ(fill.pills.size(), c.labels);
        }
        EXPECT_EQ(fill.addPill, c.addPill);
        EXPECT_EQ(fill.pillGlyphsEnabled, c.glyphs);
        EXPECT_EQ(fill.cardMissing, c.missing);
        // Any link makes the link edit read-only in this table.
        EXPECT_EQ(fill.linkReadOnly, !c.link.isEmpty());
    }
}

// A label pill is 52 wide for empty text and at most 150, and the Add pill at most 120. Pills
// start at (44, 64) and sit 10 apart, for example 44 + 100 + 10 = 154. A pill wraps to x 44 and 36
// lower once its right end plus 26 passes the width. A second pill 146 wide ends at 300, and 300 +
// 26 = 326 still fits. At 147 it wraps to (44, 100).
TEST(TaskEditorPills, PillsRunAlongALineAndWrap36LowerAtX44) {
    EXPECT_EQ(LabelPillWidth(10), 60);
    EXPECT_EQ(LabelPillWidth(0), 52);
    EXPECT_EQ(LabelPillWidth(400), 150);
    EXPECT_EQ(AddPillWidth(25), 55);
    EXPECT_EQ(AddPillWidth(400), 120);

    const struct {
        const char* name;
        QList<int> widths;
        bool emptyAndMissing;
        QList<QPoint> places;
        int height;
    } cases[] = {
        {"nothing, card missing", {}, true, {}, 74},
        {"only Add", {55}, false, {{44, 64}}, 108},
        {"one line", {100, 100}, false, {{44, 64}, {154, 64}}, 108},
        // 264 + 100 + 26 > 326: the third starts a new line.
        {"wraps", {100, 100, 100}, false, {{44, 64}, {154, 64}, {44, 100}}, 144},
        {"exactly fits", {100, 146}, false, {{44, 64}, {154, 64}}, 108},
        {"one over", {100, 147}, false, {{44, 64}, {44, 100}}, 144},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 326 is the line width. The block is 108 high for one line and 144 for two, while an
        // empty block with the card missing is 74.
        const PillPlacement placement = PlacePills(c.widths, 326, c.emptyAndMissing);
        EXPECT_EQ(placement.places, c.places);
        EXPECT_EQ(placement.blockHeight, c.height);
    }
}

} // namespace
