/*
 * Tests the task record on its own: its defaults, totals derived from attempts, completion time,
 * display texts, link kinds, validation of loaded values, label flag strings, check-list counters,
 * limits and `ApplySettings`. `SeamRecorder` replaces the due-time scheduler and the renewal
 * handler with recorders, and empties them again on destruction. `TaskWithStoreTest` installs a
 * store as the global `TaskStore`, because the running attempt is looked up through it. Its
 * `TearDown` clears the active pointers before removing the store. Tests that need a fixed time
 * use `FakeClock` with `ScopedClock`.
 */
#include "core/tasks/Task.h"
#include "core/schedule/TaskDueSchedule.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/CheckList.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/TaskRenewal.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"

#include "tests/support/DateAt.h"
#include "tests/support/ScopedLabelPack.h"
#include "tests/support/TestApplication.h"
#include "tests/support/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

// Unlike the repetition tests' helper, this one does not recompute the totals; tests call
// `UpdateDataFromAtt` themselves. The returned pointer stays owned by the task.
TZB_Attempt* AddAttempt(TZB_Task& task, DateTime begin, int seconds, bool deleted = false) {
    auto att = std::make_unique<TZB_Attempt>();
    att->dtBegin = begin;
    att->iAllSec = seconds;
    att->bDeleted = deleted;
    task.fAttempts.push_back(std::move(att));
    return task.fAttempts.back().get();
}

// Compares objects by identity, not by value, to prove the very same attempt object is kept.
bool HoldsAttempt(const TZB_Task& task, const TZB_Attempt* att) {
    return std::any_of(task.fAttempts.begin(), task.fAttempts.end(),
                       [att](const auto& held) { return held.get() == att; });
}

TZB_ColorLabel* Label(TLabelColors color) {
    return ColorLabelOf(color);
}

// Records what tasks ask of the due-time scheduler and of the repetition feature.
struct SeamRecorder {
    // Each due time is recorded as `uid@minute-of-day`, so 10:01 is stored as 601.
    QStringList scheduled; // "uid@minute-of-day"
    QStringList cancelled;
    int renewals = 0;

    SeamRecorder() {
        // Installs both handlers for the recorder's lifetime.
        SetTaskDueHandler({[this](const QString& uid, DateTime due) {
                               scheduled << uid + u'@' + QString::number(due.Hour() * 60 + due.Minute());
                           },
                           [this](const QString& uid) { cancelled << uid; }});
        SetTaskRenewalHandler([this](TZB_Task&) { ++renewals; });
    }
    // Resets the handlers, so later tests never call into a destroyed recorder.
    ~SeamRecorder() {
        SetTaskDueHandler({});
        SetTaskRenewalHandler({});
    }
};

// A task store installed as the program's one store, for what needs the running attempt.
class TaskWithStoreTest : public ::testing::Test {
protected:
    // A core application is needed once per suite for the store's Qt objects and signals.
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override { TaskStore = &store; }
    // The active pointers point into tasks local to each test, so they are cleared before the
    // store is unhooked.
    void TearDown() override {
        store.fActiveTask = nullptr;
        store.fActiveAtt = nullptr;
        TaskStore = nullptr;
    }

    // Makes `att` of `task` the running attempt, as the stopwatch would.
    void Run(TZB_Task& task, TZB_Attempt* att) {
        store.fActiveTask = &task;
        store.fActiveAtt = att;
    }

    TZB_Main store;
};

} // namespace

TEST(TaskRecord, StartsAsAnEmptyBlueTask) {
    const TZB_Task task;
    EXPECT_EQ(task.fTitle, S("-"));
    EXPECT_EQ(task.fClient, S("CLG0"));
    EXPECT_EQ(task.fCategory, S("CTG0"));
    EXPECT_TRUE(task.fUID.isEmpty());
    EXPECT_TRUE(task.fGroupID.isEmpty());
    // Default colours of the left block, open and completed.
    EXPECT_EQ(task.fLeftBlockColor, 0xFF0079BFu);
    EXPECT_EQ(task.fLeftBlockCompletedColor, 0xFF0067A3u);
    EXPECT_EQ(task.fLinkType, lnk_Invalid);
    EXPECT_FALSE(task.fCompleted);
    EXPECT_TRUE(task.fDT_Created.IsZero());
    EXPECT_TRUE(task.fAttempts.empty());
    EXPECT_FALSE(task.IsRunning());
}

TEST(TaskTotals, CountOnlyFinishedUndeletedAttempts) {
    TZB_Task task;
    task.fDT_Created = At(2023, 3, 8, 9, 30);
    // The totals count only the two finished, undeleted attempts: 100 + 30 = 130. An attempt with
    // a zero begin counts as none.
    AddAttempt(task, At(2023, 3, 8, 10, 0), 100);
    AddAttempt(task, At(2023, 3, 8, 11, 0), 50, /*deleted=*/true);
    AddAttempt(task, DateTime(), 0); // no attempt at all
    AddAttempt(task, At(2023, 3, 8, 9, 0), 30);

    task.UpdateDataFromAtt();
    EXPECT_EQ(task.fAllSec, 130);
    EXPECT_EQ(task.fAttCount, 2);
    EXPECT_EQ(task.fDT_AttBegin, At(2023, 3, 8, 9, 0)); // earlier than the creation
    EXPECT_EQ(task.fDT_AttEnd, At(2023, 3, 8, 10, 0));  // the deleted one is later, but not counted
    EXPECT_EQ(task.fLastAtt, At(2023, 3, 8, 10, 0));

    // Both ends of the period belong to it.
    EXPECT_EQ(task.GetTimeBetweenDT(At(2023, 3, 8, 9, 0), At(2023, 3, 8, 10, 0)), 130);
    EXPECT_EQ(task.GetTimeBetweenDT(At(2023, 3, 8, 9, 0, 1), At(2023, 3, 8, 23, 59)), 100);
}

TEST(TaskTotals, OnlyDeletedAttemptCountsNothingButStillDatesTheCompletion) {
    TZB_Task task;
    task.fDT_Created = At(2023, 3, 1);
    AddAttempt(task, At(2023, 3, 8, 10, 0, 5, 750), 100, /*deleted=*/true);
    task.UpdateDataFromAtt();
    EXPECT_EQ(task.fAllSec, 0);
    EXPECT_EQ(task.fAttCount, 0);
    // With nothing counted, the attempt end falls back to the creation time.
    EXPECT_EQ(task.fDT_AttEnd, At(2023, 3, 1));
    // The completion time still takes the deleted attempt's start, cut to whole seconds.
    EXPECT_EQ(task.GetDTCompleted(), At(2023, 3, 8, 10, 0, 5)); // milliseconds removed
}

TEST(TaskTotals, CompletionTimeWithoutAttempts) {
    const FakeClock clock(At(2024, 5, 6, 12, 0, 1, 999));
    const ScopedClock useClock(clock);

    TZB_Task created;
    created.fDT_Created = At(2023, 3, 8, 9, 30, 0, 400);
    // Without attempts, the completion time is the creation time cut to seconds. A task never
    // created takes the clock's time instead.
    EXPECT_EQ(created.GetDTCompleted(), At(2023, 3, 8, 9, 30));

    const TZB_Task neverCreated;
    EXPECT_EQ(neverCreated.GetDTCompleted(), At(2024, 5, 6, 12, 0, 1));
}

TEST_F(TaskWithStoreTest, RunningAttemptIsLeftOutUntilTheStop) {
    TZB_Task task;
    AddAttempt(task, At(2023, 3, 8, 9, 0), 100);
    TZB_Attempt* running = AddAttempt(task, At(2023, 3, 8, 10, 0), 40);
    Run(task, running);

    EXPECT_TRUE(task.IsRunning());
    EXPECT_EQ(task.RunningAttempt(), running);
    task.UpdateDataFromAtt();
    // The running attempt's 40 s are left out of the totals until it stops.
    EXPECT_EQ(task.fAllSec, 100);
    EXPECT_EQ(task.fAttCount, 1);
    EXPECT_EQ(task.GetTimeBetweenDT(At(2023, 3, 8), At(2023, 3, 9)), 100);
    // The completion time looks at every attempt, the running one included.
    EXPECT_EQ(task.GetDTCompleted(), At(2023, 3, 8, 10, 0));

    // The limit adds the running seconds itself.
    task.fTimeLimit = 2;
    // The 2-minute limit is 120 s. The 100 counted seconds alone stay under it, so the limit is
    // over only because the running 40 s are added: 140 > 120.
    task.SetLimits();
    EXPECT_TRUE(task.fLimitIsOver);

    store.fActiveTask = nullptr;
    store.fActiveAtt = nullptr;
    task.UpdateDataFromAtt();
    EXPECT_EQ(task.fAllSec, 140);
    EXPECT_EQ(task.fAttCount, 2);
}

TEST_F(TaskWithStoreTest, ReloadingAttemptsKeepsTheRunningObject) {
    struct Case {
        const char* name;
        bool streamHoldsRunning; // the reloaded data has a copy of the running attempt
    };
    // Either way three attempts remain. When the stream holds an attempt with the running one's
    // start, that copy is replaced by the running object. Otherwise the running object is
    // appended.
    const Case cases[] = {{"copy replaced by the running object", true}, {"running object appended", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZB_Task task;
        task.fUID = S("TSK1");
        AddAttempt(task, At(2023, 3, 8, 9, 0), 100);
        TZB_Attempt* running = AddAttempt(task, At(2023, 3, 8, 10, 0), 40);
        Run(task, running);

        TZB_Task source;
        AddAttempt(source, At(2023, 3, 8, 9, 0), 100);
        if (c.streamHoldsRunning)
            AddAttempt(source, At(2023, 3, 8, 10, 0), 35); // saved a little earlier
        AddAttempt(source, At(2023, 3, 8, 11, 0), 20);

        auto settings = task.GetSettings();
        settings->SetAtt = true;
        settings->SetAttMS = TZB_Main::WriteTaskAttToStream(source, false);
        task.ApplySettings(*settings, false);

        ASSERT_EQ(task.fAttempts.size(), 3u);
        EXPECT_TRUE(HoldsAttempt(task, running));
        EXPECT_EQ(store.ActiveAtt(), running);
        EXPECT_EQ(running->iAllSec, 40);
        // 100 + 20 counted, with the running attempt left out.
        EXPECT_EQ(task.fAllSec, 120);
        // The task is destroyed at the end of each pass, so the store must stop pointing at it.
        store.fActiveTask = nullptr;
        store.fActiveAtt = nullptr;
    }
}

TEST_F(TaskWithStoreTest, ApplyingMarksTheStoreAndTellsTheWindow) {
    int modified = 0;
    QObject::connect(&store, &TZB_Main::NT_OnTaskModified, [&](TZB_Task*) { ++modified; });
    TZB_Task task;
    auto settings = task.GetSettings();
    // Even unchanged settings mark the task and the store for saving and tell the window once.
    task.ApplySettings(*settings, true);
    EXPECT_TRUE(task.fNeedToSave);
    EXPECT_TRUE(store.fNeedSaveTasks);
    EXPECT_EQ(modified, 1);
}

TEST_F(TaskWithStoreTest, CompletingTheRunningTaskStopsItFirst) {
    TZB_Task task;
    TZB_Attempt* running = AddAttempt(task, At(2023, 3, 8, 10, 0), 40);
    Run(task, running);
    auto settings = task.GetSettings();
    settings->SetCompleted = true;
    settings->SetCompletedDT = At(2023, 3, 8, 11, 0);
    task.ApplySettings(*settings, true);
    // The store has no running task once the completion is applied.
    EXPECT_EQ(store.ActiveTask(), nullptr);
    EXPECT_TRUE(task.fCompleted);
}

TEST(TaskText, DisplayTexts) {
    // English texts are installed, so the expected strings match.
    SetAppTextsEn();
    struct Case {
        const char* name;
        TTaskRepeat repeat;
        std::int32_t limit;
        const char* title;
        const char* timeLimit;
    };
    // The 8th is a Wednesday, so the weekly title names its week, Monday the 6th to Sunday the
    // 12th. A 90-minute limit reads as 1:30 h.
    const Case cases[] = {
        {"weekly", tsk_rp_Weekly, 0, "Title - From 6 march to 12 march", ""},
        {"monthly", tsk_rp_Monthly, 0, "Title - March 2023", ""},
        {"plain with a limit", tsk_rp_None, 90, "Title", "1:30 h."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZB_Task task;
        task.fTitle = S("Title");
        task.fDT_Created = At(2023, 3, 8, 15, 0); // a Wednesday
        task.fTaskRepeat = c.repeat;
        task.fTimeLimit = c.limit;
        task.SetText();
        EXPECT_EQ(task.fTXT_Title, S(c.title));
        EXPECT_EQ(task.fTXT_TimeLimit, S(c.timeLimit));
        EXPECT_EQ(task.fTXT_TotalTime, S("0 sec."));
        EXPECT_TRUE(task.fTXT_PlanToComplete.isEmpty());
    }
}

TEST(TaskText, BoardViewUsesShortDayNames) {
    SetAppTextsEn();
    const FakeClock clock(At(2023, 3, 6, 10, 0)); // Monday
    const ScopedClock useClock(clock);
    TZB_Task task;
    task.fPlanToComplete = At(2023, 3, 9, 9, 30);

    // `NowUseKanban` is global, so it is set back to false at the end for later tests.
    NowUseKanban = false;
    task.SetText();
    EXPECT_EQ(task.fTXT_PlanToComplete, S("Thursday, 09:30"));
    NowUseKanban = true;
    task.SetText();
    EXPECT_EQ(task.fTXT_PlanToComplete, S("Th, 09:30"));
    NowUseKanban = false;
}

TEST(TaskLink, KindOfLink) {
    struct Case {
        const char* link;
        const char* after;
        TLinkType kind;
    };
    const Case cases[] = {
        {"abc", "abc", lnk_Invalid},
        {"a.bc", "a.bc", lnk_Invalid},         // 4 characters are too few
        {"notalink", "notalink", lnk_Invalid}, // no dot, no prefix
        {"http://.", "http://.", lnk_Invalid}, // 8 characters are too few
        {"example.com", "http://example.com", lnk_Valid},
        {"HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM", lnk_Valid},
        {"Http://example.com/a", "Http://example.com/a", lnk_Valid},
        {"https://trello.com/c/abc", "https://trello.com/c/abc", lnk_Trello},
        {"HTTPS://TRELLO.COM/c/abc", "HTTPS://TRELLO.COM/c/abc", lnk_Trello},
        {"trello.com/c/abc", "http://trello.com/c/abc", lnk_Trello},
        {"https://trello.com.example.org/c/x", "https://trello.com.example.org/c/x", lnk_Valid},
        {"https://nottrello.com/c/x", "https://nottrello.com/c/x", lnk_Valid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        QString link = S(c.link);
        // `LinkKindOf` takes the link by reference and may rewrite it.
        EXPECT_EQ(LinkKindOf(link), c.kind);
        EXPECT_EQ(link, S(c.after));
    }
}

TEST(TaskValidator, RepairsLoadedValues) {
    // 20 characters of prefix plus 980, so the link is 1000 characters long.
    const QString longLink = S("https://example.org/") + QString(980, u'x');
    ASSERT_EQ(longLink.size(), 1000);
    struct Case {
        const char* name;
        QString title;
        std::int32_t limit;
        QString link;
        QString titleAfter;
        std::int32_t limitAfter;
        QString linkAfter;
        TLinkType kind;
    };
    // Titles are cut to 230 characters and a blank title becomes "-". A negative limit becomes 0.
    // Links are cut to 999 characters, and a bare host gets its prefix.
    const Case cases[] = {
        {"long title", QString(231, u'a'), 5, QString(), QString(230, u'a'), 5, QString(), lnk_Invalid},
        {"230 title stays", QString(230, u'a'), 0, QString(), QString(230, u'a'), 0, QString(), lnk_Invalid},
        {"blank title", S("   "), 0, QString(), S("-"), 0, QString(), lnk_Invalid},
        {"negative limit", S("T"), -5, QString(), S("T"), 0, QString(), lnk_Invalid},
        {"long link", S("T"), 0, longLink, S("T"), 0, longLink.left(999), lnk_Valid},
        {"bare host", S("T"), 0, S("example.org"), S("T"), 0, S("http://example.org"), lnk_Valid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZB_Task task;
        task.fTitle = c.title;
        task.fTimeLimit = c.limit;
        task.fLink = c.link;
        task.ValidateData();
        EXPECT_EQ(task.fTitle, c.titleAfter);
        EXPECT_EQ(task.fTimeLimit, c.limitAfter);
        EXPECT_EQ(task.fLink, c.linkAfter);
        EXPECT_EQ(task.fLinkType, c.kind);
    }

    // The Trello mark is left to the one who set it.
    TZB_Task trello;
    trello.fLink = S("https://trello.com/c/abc");
    trello.ValidateData();
    EXPECT_EQ(trello.fLinkType, lnk_Trello);
    EXPECT_FALSE(trello.fIsTrelloTask);
}

TEST(TaskLabels, FlagStringRoundTrip) {
    const ScopedLabelPack labels;
    TZB_Task task;
    task.fLabColors = {Label(lcPurple), Label(lcLimeDark)};
    // Each label sets one position of the flag string.
    const QString flags = task.LabelColor_SimpleToStr();
    EXPECT_EQ(flags, S("010000000000000000000000000001"));

    TZB_Task back;
    back.LabelColor_SimpleFromStr(flags);
    EXPECT_EQ(back.fLabColors, task.fLabColors);

    // Read back in position order whatever order they were put on in.
    task.fLabColors = {Label(lcYellowLight), Label(lcRed), Label(lcYellow)};
    back.LabelColor_SimpleFromStr(task.LabelColor_SimpleToStr());
    EXPECT_EQ(back.fLabColors, (QList<TZB_ColorLabel*>{Label(lcYellow), Label(lcRed), Label(lcYellowLight)}));
}

TEST(TaskLabels, ReadsShortFlagStrings) {
    const ScopedLabelPack labels;
    struct Case {
        const char* flags;
        QList<TLabelColors> colors;
    };
    const Case cases[] = {
        {"1000000001", {lcYellow, lcLime}},                // base labels only
        {"100000000", {}},                                 // too short: no labels
        {"000000000001000", {lcPurpleLight}},              // the rest reads as "0"
        {"0000000000000000000000000000011", {lcLimeDark}}, // beyond 30 is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TZB_Task task;
        // Every case starts with a blue label that is gone afterwards, so reading replaces the
        // labels rather than adding to them.
        task.fLabColors = {Label(lcBlue)};
        task.LabelColor_SimpleFromStr(S(c.flags));
        QList<TLabelColors> colors;
        for (const TZB_ColorLabel* label : std::as_const(task.fLabColors))
            colors << label->Color;
        EXPECT_EQ(colors, c.colors);
    }
}

TEST(TaskLabels, SetNewReplacesOnlyADifferentSet) {
    const ScopedLabelPack labels;
    struct Case {
        const char* name;
        QList<TZB_ColorLabel*> before;
        QList<TZB_ColorLabel*> offered;
        bool changed;
        QList<TZB_ColorLabel*> after;
    };
    const Case cases[] = {
        {"both empty", {}, {}, false, {}},
        {"same set other order",
         {Label(lcRed), Label(lcBlue)},
         {Label(lcBlue), Label(lcRed)},
         false,
         {Label(lcRed), Label(lcBlue)}},
        {"one more", {Label(lcRed)}, {Label(lcBlue), Label(lcRed)}, true, {Label(lcBlue), Label(lcRed)}},
        {"all removed", {Label(lcRed)}, {}, true, {}},
        {"same count other label", {Label(lcRed)}, {Label(lcRedDark)}, true, {Label(lcRedDark)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TZB_Task task;
        task.fLabColors = c.before;
        // A set equal to the current one, in any order, is refused and keeps the old order. Any
        // other set replaces the labels as offered.
        EXPECT_EQ(LabelColors_SetNew(task, c.offered), c.changed);
        EXPECT_EQ(task.fLabColors, c.after);
    }
}

TEST(TaskCheckLists, TitlesAndCounters) {
    TZB_CheckList list;
    // Up to 255 characters are kept. Longer titles are cut to 252 characters plus "...", which is
    // 255 again.
    list.SetTitle(QString(255, u'a'));
    EXPECT_EQ(list.Title(), QString(255, u'a'));
    list.SetTitle(QString(256, u'a'));
    EXPECT_EQ(list.Title(), QString(252, u'a') + S("..."));

    TZB_Task task;
    EXPECT_EQ(task.ChkLst_GetString(), QString());
    // Two lists of 3 and 2 items, each with its first item checked, give 2/5.
    for (int i = 0; i < 2; ++i) {
        auto checkList = std::make_unique<TZB_CheckList>();
        for (int j = 0; j < 3 - i; ++j) {
            auto item = std::make_unique<TZB_CheckItem>();
            item->IsChecked = j == 0;
            checkList->Items.push_back(std::move(item));
        }
        task.fCheckLists.push_back(std::move(checkList));
    }
    task.ChkLst_UpdateValue(false, true, false, 0);
    EXPECT_EQ(task.ChkLst_GetString(), S("2/5"));
    // The lists themselves are untouched, so the move from 2/5 to 3/4 comes from these two counter
    // updates alone.
    task.ChkLst_UpdateValue(true, false, false, 1);
    task.ChkLst_UpdateValue(false, false, false, -1);
    EXPECT_EQ(task.ChkLst_GetString(), S("3/4"));
}

TEST(TaskLimits, TimeLimitIsOverOnlyPastTheLastSecond) {
    struct Case {
        std::int32_t spent;
        bool completed;
        bool over;
    };
    // A 1-minute limit is 60 s, so 60 s is not over and 61 s is. A completed task is never over.
    const Case cases[] = {{60, false, false}, {61, false, true}, {61, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spent);
        TZB_Task task;
        task.fTimeLimit = 1;
        task.fAllSec = c.spent;
        task.fCompleted = c.completed;
        task.SetLimits();
        EXPECT_EQ(task.fLimitIsOver, c.over);
        // With no planned completion, the planned limit is never over.
        EXPECT_FALSE(task.fLimitDTIsOver);
    }
}

TEST(TaskLimits, PlannedCompletionKeepsOneDueElement) {
    const SeamRecorder seams;
    FakeClock clock(At(2023, 3, 8, 10, 0));
    const ScopedClock useClock(clock);
    TZB_Task task;
    task.fUID = S("TSK1");

    // A plan already passed is marked over and schedules nothing.
    task.fPlanToComplete = At(2023, 3, 8, 9, 0); // passed
    task.SetLimits();
    EXPECT_TRUE(task.fLimitDTIsOver);
    EXPECT_TRUE(seams.scheduled.isEmpty());

    task.fPlanToComplete = At(2023, 3, 8, 10, 1); // a minute ahead
    task.SetLimits();
    // The second call schedules nothing new, so only one element exists per task.
    task.SetLimits();
    EXPECT_FALSE(task.fLimitDTIsOver);
    EXPECT_TRUE(task.fHaveCrone);
    EXPECT_EQ(seams.scheduled, QStringList{S("TSK1@601")});

    // Moving the plan cancels the old element and schedules one at 11:00, minute 660.
    task.fPlanToComplete = At(2023, 3, 8, 11, 0); // moved: the element moves with it
    task.SetLimits();
    EXPECT_EQ(seams.scheduled, (QStringList{S("TSK1@601"), S("TSK1@660")}));
    EXPECT_EQ(seams.cancelled, QStringList{S("TSK1")});

    // Past the planned time, the element is cancelled and the task is marked over.
    clock.SetNow(At(2023, 3, 8, 11, 0, 1)); // the element fires: it removes itself
    task.SetLimits();
    EXPECT_TRUE(task.fLimitDTIsOver);
    EXPECT_FALSE(task.fHaveCrone);
    EXPECT_EQ(seams.cancelled.size(), 2);
}

TEST(TaskLimits, CompletingDropsTheDueElementSoReopeningSchedulesAgain) {
    const SeamRecorder seams;
    const FakeClock clock(At(2023, 3, 8, 10, 0));
    const ScopedClock useClock(clock);
    TZB_Task task;
    task.fUID = S("TSK1");
    task.fPlanToComplete = At(2023, 3, 9, 10, 0);
    task.SetLimits();

    // Completing cancels the element, and reopening schedules it again: two schedulings and one
    // cancellation.
    task.fCompleted = true;
    task.SetLimits();
    EXPECT_FALSE(task.fHaveCrone);
    task.fCompleted = false;
    task.SetLimits();
    EXPECT_TRUE(task.fHaveCrone);
    EXPECT_EQ(seams.scheduled.size(), 2);
    EXPECT_EQ(seams.cancelled.size(), 1);
}

TEST(TaskApply, NewIdentifierMovesTheDueElement) {
    const SeamRecorder seams;
    const FakeClock clock(At(2023, 3, 8, 10, 0));
    const ScopedClock useClock(clock);
    TZB_Task task;
    task.fUID = S("TSK1");
    task.fPlanToComplete = At(2023, 3, 9, 10, 0);
    task.SetLimits();

    auto settings = task.GetSettings();
    settings->UID = S("TSK2");
    // A new identifier cancels the element under `TSK1` and schedules the same minute, 600, under
    // `TSK2`.
    task.ApplySettings(*settings, false);
    EXPECT_EQ(task.fUID, S("TSK2"));
    EXPECT_EQ(seams.cancelled, QStringList{S("TSK1")});
    EXPECT_EQ(seams.scheduled, (QStringList{S("TSK1@600"), S("TSK2@600")}));
}

TEST(TaskApply, SettingsCarryTheTaskValues) {
    TZB_Task task;
    task.fUID = S("TSK1");
    task.fTitle = S("Title");
    task.fClient = S("CLG7");
    task.fTimeLimit = 15;
    task.fImportant = true;
    task.fDT_Completed = At(2023, 3, 8);
    task.fDT_Created = At(2023, 3, 1);
    const auto settings = task.GetSettings();
    EXPECT_EQ(settings->UID, S("TSK1"));
    EXPECT_EQ(settings->Title, S("Title"));
    EXPECT_EQ(settings->Client, S("CLG7"));
    EXPECT_EQ(settings->Category, S("CTG0"));
    EXPECT_EQ(settings->TimeLimit, 15);
    EXPECT_TRUE(settings->Important);
    // The completion and creation flags are off, while their times carry the current values.
    // Applying unchanged settings therefore sets neither again.
    EXPECT_FALSE(settings->SetCompleted);
    EXPECT_EQ(settings->SetCompletedDT, At(2023, 3, 8));
    EXPECT_FALSE(settings->SetCreated);
    EXPECT_EQ(settings->SetCreatedDT, At(2023, 3, 1));
}

TEST(TaskApply, TrelloTaskNeverRepeats) {
    SetAppTextsEn();
    TZB_Task task;
    task.fTitle = S("Card");
    task.fDT_Created = At(2023, 3, 8);
    auto settings = task.GetSettings();
    settings->Link = S("https://trello.com/c/abc");
    settings->TaskRepeat = tsk_rp_Weekly;
    // A Trello link turns repetition off, so the title shows no period.
    task.ApplySettings(*settings, false);

    EXPECT_EQ(task.fTaskRepeat, tsk_rp_None);
    EXPECT_TRUE(task.fIsTrelloTask);
    EXPECT_EQ(task.fLinkType, lnk_Trello);
    // `ApplySettings` writes back into the request that new texts were made.
    EXPECT_TRUE(settings->SetNewText);
    EXPECT_EQ(task.fTXT_Title, S("Card"));
    EXPECT_EQ(task.fTXT_TotalTime, S("0 sec."));
}

TEST(TaskApply, CompletionAndRenewal) {
    const SeamRecorder seams;
    TZB_Task task;
    task.fTaskRepeat = tsk_rp_Weekly;
    const auto complete = [&task](DateTime when) {
        auto settings = task.GetSettings();
        settings->SetCompleted = true;
        settings->SetCompletedDT = when;
        task.ApplySettings(*settings, false);
    };

    // Renewal runs only when an open task becomes completed.
    complete(At(2023, 3, 8));
    EXPECT_TRUE(task.fCompleted);
    EXPECT_EQ(task.fDT_Completed, At(2023, 3, 8));
    EXPECT_EQ(seams.renewals, 1);

    // Completing an already completed task is no change, so there is no renewal.
    complete(At(2023, 3, 9)); // already completed
    EXPECT_EQ(seams.renewals, 1);

    complete(DateTime()); // reopened
    EXPECT_FALSE(task.fCompleted);
    EXPECT_EQ(seams.renewals, 1);

    // Completing it again after reopening renews it a second time.
    complete(At(2023, 3, 10)); // completed again from open
    EXPECT_EQ(seams.renewals, 2);

    TZB_Task plain;
    auto settings = plain.GetSettings();
    settings->SetCompleted = true;
    settings->SetCompletedDT = At(2023, 3, 8);
    // A task that does not repeat is completed without renewal.
    plain.ApplySettings(*settings, false);
    EXPECT_TRUE(plain.fCompleted);
    EXPECT_EQ(seams.renewals, 2);
}

TEST(TaskApply, NoteFromTheRequest) {
    TZB_Task task;
    task.fDescription = S("old");
    auto settings = task.GetSettings();
    settings->SetMemo = true;
    settings->SetMemoMS = QByteArray("note");
    task.ApplySettings(*settings, false);
    EXPECT_EQ(task.fMS_Memo, QByteArray("note"));
    EXPECT_TRUE(task.fHaveMemo);

    // Applying empty memo bytes clears the memo, its flag and the description.
    settings->SetMemoMS.clear();
    task.ApplySettings(*settings, false);
    EXPECT_TRUE(task.fMS_Memo.isEmpty());
    EXPECT_FALSE(task.fHaveMemo);
    EXPECT_TRUE(task.fDescription.isEmpty());
}
