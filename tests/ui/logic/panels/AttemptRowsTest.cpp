/*
 * Tests the attempts panel logic. Attempt begins are sorted into the Today, Yesterday, Week, Month
 * and Earlier groups, using limits taken from a fixed moment or a clock. The tests also cover the
 * header and attempt rows built from a task, each attempt's state image and opacity, date-pattern
 * formatting, and context-menu entries passed on to a host. Row tests run on a TempStoreFixture
 * whose store is loaded in SetUp and whose clock_ reads 2024-03-14 10:20:30, as the expectations
 * show. Helpers append attempts straight into a task's fAttempts and render rows as short words,
 * so a whole row list compares in one assertion.
 */
#include "ui/logic/panels/AttemptRows.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DurationText.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/logic/panels/AttemptMenu.h"
#include "ui/logic/panels/AttemptMoveTargets.h"
#include "ui/logic/panels/AttemptsPanelHost.h"

#include "tests/support/DateAt.h"
#include "tests/support/TempStoreFixture.h"
#include "tests/support/TestGuiApplication.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Sets only the begin and the length, then appends. The returned raw pointer stays usable because
// fAttempts holds owning smart pointers, so growing the vector moves the pointers but not the
// attempts.
TZB_Attempt* AddAttempt(TZB_Task& task, DateTime begin, int seconds = 60) {
    auto attempt = std::make_unique<TZB_Attempt>();
    attempt->dtBegin = begin;
    attempt->iAllSec = seconds;
    task.fAttempts.push_back(std::move(attempt));
    return task.fAttempts.back().get();
}

// Turns an expectation such as "#1 2 5 #2" into a list; SkipEmptyParts makes stray double spaces
// harmless.
QStringList Split(const char* words) {
    return QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The rows as text: "#3" for the Week header, the attempt's length in seconds for an attempt.
QStringList Rows(const std::vector<AttemptRow>& rows) {
    // Attempt rows print only iAllSec, so each test gives its attempts distinct lengths to tell
    // them apart in the expected text.
    QStringList out;
    for (const AttemptRow& row : rows)
        out.append(row.IsHeader() ? u"#%1"_s.arg(static_cast<int>(row.bucket))
                                  : QString::number(row.attempt->iAllSec));
    return out;
}

// ---- groups ----

struct BucketCase {
    // Readable case label; the name generator below turns it into the test's parameter name.
    const char* name;
    DateTime begin;
    AttemptBucket expected;
};

class AttemptBucketEdges : public ::testing::TestWithParam<BucketCase> {};

// Now is Thursday 14 March 2024, 10:20:30 (and a half second, which the limits drop).
TEST_P(AttemptBucketEdges, BeginLandsInItsGroup) {
    // At takes a fixed moment instead of a clock, so these cases do not depend on the fixture's
    // clock.
    const AttemptBucketLimits limits = AttemptBucketLimits::At(At(2024, 3, 14, 10, 20, 30, 500));
    EXPECT_EQ(BucketOf(GetParam().begin, limits), GetParam().expected);
}

// Each limit is probed from both sides. Today starts at midnight and has no upper end: a later
// hour, the year 2031 and the largest millisecond value all count as Today. Week starts at now's
// wall time seven days back (7 March 10:20:30). Month starts thirty days back, which is 13
// February: 14 days back from 14 March reaches 29 February of leap 2024, and 16 more reach 13
// February. A default DateTime and the smallest millisecond value fall into Earlier.
INSTANTIATE_TEST_SUITE_P(
    Limits, AttemptBucketEdges,
    ::testing::Values(
        BucketCase{"midnight today", At(2024, 3, 14, 0, 0, 0), AttemptBucket::Today},
        BucketCase{"later today than now", At(2024, 3, 14, 23, 0, 0), AttemptBucket::Today},
        BucketCase{"a later day", At(2031, 1, 1), AttemptBucket::Today},
        BucketCase{"last second of yesterday", At(2024, 3, 13, 23, 59, 59), AttemptBucket::Yesterday},
        BucketCase{"midnight yesterday", At(2024, 3, 13, 0, 0, 0), AttemptBucket::Yesterday},
        BucketCase{"just before yesterday", At(2024, 3, 12, 23, 59, 59), AttemptBucket::Week},
        BucketCase{"exactly a week ago", At(2024, 3, 7, 10, 20, 30), AttemptBucket::Week},
        BucketCase{"a second before the week", At(2024, 3, 7, 10, 20, 29), AttemptBucket::Month},
        BucketCase{"exactly thirty days ago", At(2024, 2, 13, 10, 20, 30), AttemptBucket::Month},
        BucketCase{"a second before the month", At(2024, 2, 13, 10, 20, 29), AttemptBucket::Earlier},
        BucketCase{"an unreadable begin (zero)", DateTime(), AttemptBucket::Earlier},
        BucketCase{"far before any calendar", DateTime::FromMs(std::numeric_limits<std::int64_t>::min()),
                   AttemptBucket::Earlier},
        BucketCase{"far after any calendar", DateTime::FromMs(std::numeric_limits<std::int64_t>::max()),
                   AttemptBucket::Today}),
    [](const auto& param) {
        // gtest parameter names may hold only letters, digits and underscores, so every other
        // character becomes '_'. For example, "an unreadable begin (zero)" becomes
        // "an_unreadable_begin__zero_".
        QString name = QString::fromLatin1(param.param.name);
        name.replace(QRegularExpression(u"[^A-Za-z0-9]"_s), u"_"_s);
        return name.toStdString();
    });

// The attempt began at the same wall time seven (thirty) days before now, with a daylight-saving
// change in between: an hour more or less has passed, yet it stays at the group's very edge.
TEST(AttemptBucketDaylightSaving, WallClockDaysDecideNotElapsedHours) {
    // The offsets are the clock's UTC offsets in seconds before and after the change; atEdge is
    // the group expected exactly at the limit, secondBefore the group one second earlier.
    struct Case {
        const char* name;
        int days;
        int offsetBefore;
        int offsetAfter;
        AttemptBucket atEdge;
        AttemptBucket secondBefore;
    };
    const Case cases[] = {
        {"week over spring forward", 7, 3600, 7200, AttemptBucket::Week, AttemptBucket::Month},
        {"week over fall back", 7, 7200, 3600, AttemptBucket::Week, AttemptBucket::Month},
        {"month over spring forward", 30, 3600, 7200, AttemptBucket::Month, AttemptBucket::Earlier},
        {"month over fall back", 30, 7200, 3600, AttemptBucket::Month, AttemptBucket::Earlier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake clock starts on 20 March 12:00 with the first offset, and that wall time is
        // taken as the attempt's begin.
        FakeClock clock(At(2024, 3, 20, 12, 0, 0), c.offsetBefore);
        const DateTime begin = clock.Now();
        // The days pass in absolute time, then the wall clock jumps.
        clock.AdvanceSeconds(static_cast<std::int64_t>(c.days) * 24 * 3600 -
                             (c.offsetAfter - c.offsetBefore));
        clock.SetUtcOffsetSeconds(c.offsetAfter);
        // Guards the set-up itself: if the arithmetic above were off, the group checks below would
        // test the wrong moment.
        ASSERT_EQ(clock.Now(), begin.AddDays(c.days)) << "the same wall time, days later";

        // Limits are read from the clock, so they use its new offset.
        const AttemptBucketLimits limits = AttemptBucketLimits::From(clock);
        EXPECT_EQ(BucketOf(begin, limits), c.atEdge);
        // Together these pin the edge exactly at begin. One second earlier falls into the next
        // older group, while the whole following hour, which the offset change shifted, stays in
        // the edge group.
        EXPECT_EQ(BucketOf(begin.AddSeconds(-1), limits), c.secondBefore);
        EXPECT_EQ(BucketOf(begin.AddSeconds(3599), limits), c.atEdge) << "within the hour the change moved";
    }
}

// ---- rows ----

class AttemptRowsTest : public TempStoreFixture {
protected:
    static void SetUpTestSuite() { EnsureGuiApplication(); }

    // Loads the store's database after the base fixture's set-up and before any test creates tasks
    // in it.
    void SetUp() override {
        TempStoreFixture::SetUp();
        store_.LoadDatabase();
    }

    // Creates the task through the store with only a title, so it takes part in the store's
    // saving, reloading and move-target listing.
    TZB_Task* NewTask(const QString& title) {
        TZB_TaskSettings request;
        request.Title = title;
        return store_.CreateNewTask(request);
    }

    // Reads the fixture's clock_, so advancing clock_ also moves the group limits.
    AttemptBucketLimits Limits() const { return AttemptBucketLimits::From(clock_); }
};

TEST_F(AttemptRowsTest, EmptyTaskShowsTheFiveHeadersAlone) {
    TZB_Task* task = NewTask(u"Empty"_s);
    // All five headers appear even for a task with no attempts; nullptr means there is no running
    // attempt to leave out.
    EXPECT_EQ(Rows(BuildAttemptRows(*task, nullptr, Limits())), Split("#1 #2 #3 #4 #5"));
    const AttemptBucket buckets[] = {AttemptBucket::Today, AttemptBucket::Yesterday, AttemptBucket::Week,
                                     AttemptBucket::Month, AttemptBucket::Earlier};
    const QString captions[] = {u"Today"_s, u"Yesterday"_s, u"Week"_s, u"Month"_s, u"Earlier"_s};
    for (int i = 0; i < AttemptBucketCount; ++i)
        EXPECT_EQ(AttemptBucketText(buckets[i]), captions[i]);
}

TEST_F(AttemptRowsTest, AttemptsStandUnderTheirGroupInListOrderAndTheRunningOneIsLeftOut) {
    // Now: 2024-03-14 10:20:30.
    TZB_Task* task = NewTask(u"Work"_s);
    AddAttempt(*task, At(2024, 1, 1, 9, 0), 1);  // earlier
    AddAttempt(*task, At(2024, 3, 14, 8, 0), 2); // today
    AddAttempt(*task, At(2024, 3, 10, 8, 0), 3); // week
    AddAttempt(*task, At(2024, 3, 13, 8, 0), 4); // yesterday
    AddAttempt(*task, At(2024, 3, 14, 9, 0), 5); // today
    AddAttempt(*task, At(2024, 2, 20, 8, 0), 6); // month
    AddAttempt(*task, At(2024, 3, 9, 8, 0), 7);  // week
    // Inside a group, attempts keep their fAttempts order, not time order. For example, Week lists
    // 3 (10 March) before 7 (9 March) because 3 was added first.
    EXPECT_EQ(Rows(BuildAttemptRows(*task, nullptr, Limits())), Split("#1 2 5 #2 4 #3 3 7 #4 6 #5 1"));

    // Starting the task creates the running attempt. Length 99 marks it, and passing it as the
    // second argument keeps it out of the rows while every other row stays the same.
    store_.StartTask(task);
    ASSERT_NE(store_.ActiveAtt(), nullptr);
    store_.ActiveAtt()->iAllSec = 99;
    const QStringList rows = Rows(BuildAttemptRows(*task, store_.ActiveAtt(), Limits()));
    EXPECT_FALSE(rows.contains(u"99"_s));
    EXPECT_EQ(rows, Split("#1 2 5 #2 4 #3 3 7 #4 6 #5 1"));
}

TEST_F(AttemptRowsTest, ImpossibleAndHugeDataNeitherCrashNorHang) {
    TZB_Task* task = NewTask(u"Odd"_s);
    TZB_Attempt* unreadable = AddAttempt(*task, DateTime(), 0);
    TZB_Attempt* before = AddAttempt(*task, DateTime::FromMs(std::numeric_limits<std::int64_t>::min()), -5);
    TZB_Attempt* after = AddAttempt(*task, DateTime::FromMs(std::numeric_limits<std::int64_t>::max()),
                                    std::numeric_limits<std::int32_t>::max());
    task->fAttempts.push_back(nullptr); // a hole never reaches a row
    // The 20000 attempts step back 97 s each from midnight of 14 March, about 22.5 days, so they
    // spread over Today, Yesterday, Week and Month.
    for (int i = 0; i < 20000; ++i)
        AddAttempt(*task, At(2024, 3, 14).AddSeconds(-i * 97), 30);

    const std::vector<AttemptRow> rows = BuildAttemptRows(*task, nullptr, Limits());
    // Every non-null attempt gives a row, including the three extreme ones, plus the five headers;
    // the nullptr entry adds nothing.
    EXPECT_EQ(rows.size(), 20000u + 3 + AttemptBucketCount);
    for (const AttemptRow& row : rows) {
        if (row.IsHeader())
            continue;
        // Every attempt must have non-null length text. Start text is only required not to crash,
        // so its result is discarded.
        EXPECT_FALSE(AttemptLengthText(*row.attempt).isNull());
        (void)AttemptStartText(*row.attempt);
    }
    // A default DateTime still has a calendar date and is printed. The extreme values have none,
    // so their start text is empty. A negative length is written as SecondsToString writes it.
    EXPECT_EQ(AttemptStartText(*unreadable), u"1899-12-30 00:00:00"_s);
    EXPECT_EQ(AttemptStartText(*before), QString()) << "no calendar date: nothing shown";
    EXPECT_EQ(AttemptStartText(*after), QString());
    EXPECT_EQ(AttemptLengthText(*before), SecondsToString(-5, false));
}

TEST(AttemptStateTest, IgnoredWinsOverEditedAndIsDimmed) {
    struct Case {
        bool deleted;
        bool edited;
        AttemptState state;
        int image;
        double opacity;
    };
    // bDeleted decides Ignored whatever the edit state; only Ignored is dimmed, to 0.6.
    const Case cases[] = {
        {false, false, AttemptState::Plain, AttemptImages::Plain, 1.0},
        {false, true, AttemptState::Edited, AttemptImages::Edited, 1.0},
        {true, false, AttemptState::Ignored, AttemptImages::Ignored, 0.6},
        {true, true, AttemptState::Ignored, AttemptImages::Ignored, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "deleted " << c.deleted << " edited " << c.edited);
        // A fresh attempt per case, so no flag carries over; calling SetDefBegin is what makes the
        // attempt count as Edited here.
        TZB_Attempt attempt;
        attempt.bDeleted = c.deleted;
        if (c.edited)
            attempt.SetDefBegin(At(2024, 3, 1, 9, 0));
        EXPECT_EQ(StateOf(attempt), c.state);
        EXPECT_EQ(AttemptStateImage(StateOf(attempt)), c.image);
        EXPECT_DOUBLE_EQ(AttemptStateOpacity(StateOf(attempt)), c.opacity);
    }
}

TEST(AttemptDatePatternTest, LanguagePatternsWriteTheirFields) {
    const DateTime value = At(2024, 3, 7, 9, 5, 4);
    // Letters y, m, d, h, n and s write year, month, day, hour, minute and second. Doubled letters
    // pad to two digits and "yy" gives the two-digit year. Upper and lower case act alike, quoted
    // text is copied as it is, and an unclosed quote copies the rest of the pattern.
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"yyyy-mm-dd hh:nn:ss", "2024-03-07 09:05:04"},
        {"dd.mm.yy h:n:s", "07.03.24 9:5:4"},
        {"d/m/yyyy", "7/3/2024"},
        {"YYYY-MM-DD HH:NN:SS", "2024-03-07 09:05:04"},
        {"'at' hh:nn", "at 09:05"},
        {"\"unclosed", "unclosed"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FormatDatePattern(QString::fromUtf8(c.pattern), value), QString::fromUtf8(c.expected));
    }
    // Years 1 and 9999 both print with four digits. One millisecond before year 1 there is no
    // date, and the result is empty.
    EXPECT_EQ(FormatDatePattern(u"yyyy-mm-dd"_s, At(1, 1, 1)), u"0001-01-01"_s);
    EXPECT_EQ(FormatDatePattern(u"yyyy-mm-dd hh:nn:ss"_s, At(9999, 12, 31, 23, 59, 59)),
              u"9999-12-31 23:59:59"_s);
    EXPECT_EQ(FormatDatePattern(u"yyyy"_s, At(1, 1, 1).AddMs(-1)), QString());
}

// ---- the menu ----

TEST(AttemptMenuStateTest, OnlyAddIsOfferedWithoutAnAttempt) {
    // English texts are set so the hint strings below can be compared literally.
    SetAppTextsEn();
    TZB_Attempt counted;
    TZB_Attempt ignored;
    ignored.bDeleted = true;
    // Without a target, edit, ignore and move are all disabled and the hint keeps its Ignore form.
    // Only an already ignored attempt switches the hint and image to Consider.
    const struct {
        const char* name;
        const TZB_Attempt* target;
        bool enabled;
        QString hint;
        int image;
    } cases[] = {
        {"header or empty area", nullptr, false, u"Ignore the attempt"_s, AttemptImages::Ignore},
        {"counted attempt", &counted, true, u"Ignore the attempt"_s, AttemptImages::Ignore},
        {"ignored attempt", &ignored, true, u"Consider the attempt"_s, AttemptImages::Consider},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AttemptMenuState state = AttemptMenuFor(c.target);
        EXPECT_EQ(state.editEnabled, c.enabled);
        EXPECT_EQ(state.ignoreEnabled, c.enabled);
        EXPECT_EQ(state.moveEnabled, c.enabled);
        EXPECT_EQ(state.ignoreHint, c.hint);
        EXPECT_EQ(state.ignoreImage, c.image);
    }
}

// Records what the panel asked of the window.
class RecordingAttemptsHost : public AttemptsPanelHost {
public:
    // One host callback as received: what names the callback, and the attempt is nullptr where the
    // callback has none.
    struct Call {
        QString what;
        TZB_Task* task = nullptr;
        TZB_Attempt* attempt = nullptr;
    };
    void OpenAttemptEditor(TZB_Task& task, TZB_Attempt* attempt) override {
        calls.push_back({u"editor"_s, &task, attempt});
    }
    void ChooseMoveTarget(TZB_Task& task, TZB_Attempt& attempt) override {
        calls.push_back({u"move"_s, &task, &attempt});
    }
    void AttemptCountChanged(TZB_Task& task) override { calls.push_back({u"counts"_s, &task, nullptr}); }

    std::vector<Call> calls;
};

TEST_F(AttemptRowsTest, MenuEntriesGoToTheHostAndNeedWhatTheyActOn) {
    TZB_Task* task = NewTask(u"Work"_s);
    TZB_Attempt* attempt = AddAttempt(*task, At(2024, 3, 14, 8, 0), 600);
    // AddNew opens the editor with no attempt even when one is selected. Edit and move pass the
    // selected attempt. Any entry lacking the task, or the attempt it acts on, reaches the host
    // not at all.
    const struct {
        const char* name;
        AttemptMenuEntry entry;
        TZB_Task* task;
        TZB_Attempt* attempt;
        const char* call; // empty: nothing
        TZB_Attempt* passed;
    } cases[] = {
        {"add with a selection", AttemptMenuEntry::AddNew, task, attempt, "editor", nullptr},
        {"add without one", AttemptMenuEntry::AddNew, task, nullptr, "editor", nullptr},
        {"edit", AttemptMenuEntry::EditData, task, attempt, "editor", attempt},
        {"move", AttemptMenuEntry::MoveTo, task, attempt, "move", attempt},
        {"edit without an attempt", AttemptMenuEntry::EditData, task, nullptr, "", nullptr},
        {"move without an attempt", AttemptMenuEntry::MoveTo, task, nullptr, "", nullptr},
        {"ignore without an attempt", AttemptMenuEntry::IgnoreToggle, task, nullptr, "", nullptr},
        {"add without a task", AttemptMenuEntry::AddNew, nullptr, nullptr, "", nullptr},
        {"ignore without a task", AttemptMenuEntry::IgnoreToggle, nullptr, attempt, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host per case, so each case's calls are counted alone.
        RecordingAttemptsHost host;
        RunAttemptMenuEntry(c.entry, c.task, c.attempt, host, clock_.Now());
        if (QString::fromLatin1(c.call).isEmpty()) {
            EXPECT_TRUE(host.calls.empty());
            continue;
        }
        ASSERT_EQ(host.calls.size(), 1u);
        EXPECT_EQ(host.calls[0].what, QString::fromLatin1(c.call));
        EXPECT_EQ(host.calls[0].task, task);
        EXPECT_EQ(host.calls[0].attempt, c.passed);
    }
    // No case both had a task and toggled ignore, so the attempt must still be counted.
    EXPECT_FALSE(attempt->bDeleted);
}

TEST_F(AttemptRowsTest, IgnoringTwiceCountsTheAttemptAgainAndStampsEachChange) {
    TZB_Task* task = NewTask(u"Work"_s);
    AddAttempt(*task, At(2024, 3, 14, 8, 0), 600);
    TZB_Attempt* attempt = AddAttempt(*task, At(2024, 3, 14, 9, 0), 300);
    // Recomputes the task totals from its attempts: 600 + 300 = 900 before any toggle.
    task->UpdateDataFromAtt();
    ASSERT_EQ(task->fAllSec, 900);
    store_.SaveAllTasks();
    RecordingAttemptsHost host;

    // The first toggle ignores the attempt. It stamps the change time, drops the total to 600,
    // marks the task and the store as needing a save, and tells the host the counts changed.
    RunAttemptMenuEntry(AttemptMenuEntry::IgnoreToggle, task, attempt, host, clock_.Now());
    EXPECT_TRUE(attempt->bDeleted);
    EXPECT_EQ(attempt->ModifiedAt(), At(2024, 3, 14, 10, 20, 30)) << "whole seconds";
    EXPECT_EQ(task->fAllSec, 600) << "an ignored attempt counts nowhere";
    EXPECT_TRUE(task->fNeedToSave);
    EXPECT_TRUE(store_.fNeedSaveTasks);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].what, u"counts"_s);
    // The comma expression saves first, then Reloaded() reads a separate store back from what was
    // stored, so the check below sees the persisted total.
    const std::unique_ptr<TZB_Main> saved = (store_.SaveAllTasks(), Reloaded());
    EXPECT_EQ(saved->GetTaskByUID(task->fUID)->fAllSec, 600) << "stored";

    clock_.AdvanceSeconds(65);
    // The second toggle, 65 s later, counts the attempt again: the stamp moves from 10:20:30 to
    // 10:21:35, the total returns to 900, and the host gets a second call.
    RunAttemptMenuEntry(AttemptMenuEntry::IgnoreToggle, task, attempt, host, clock_.Now());
    EXPECT_FALSE(attempt->bDeleted);
    EXPECT_EQ(attempt->ModifiedAt(), At(2024, 3, 14, 10, 21, 35));
    EXPECT_EQ(task->fAllSec, 900);
    EXPECT_EQ(host.calls.size(), 2u);
}

TEST_F(AttemptRowsTest, MoveTargetsAreOpenOtherTasksInStoreOrder) {
    TZB_Task* shown = NewTask(u"Shown"_s);
    TZB_Task* first = NewTask(u"First"_s);
    TZB_Task* done = NewTask(u"Done"_s);
    // A completed task must not be offered as a move target.
    done->fCompleted = true;
    TZB_Task* last = NewTask(u"Last"_s);
    store_.RebuildTasksText();
    // The expected order is read from store_.fItems after RebuildTasksText instead of being
    // assumed from creation order.
    QStringList inStoreOrder;
    for (const auto& task : store_.fItems)
        if (task.get() == first || task.get() == last)
            inStoreOrder.append(task->fUID);
    // Only First and Last remain: the shown task and the completed one are left out.
    const QList<ChoiceItem> targets = AttemptMoveTargets(store_, shown);
    ASSERT_EQ(targets.size(), 2);
    EXPECT_EQ(targets[0].uid.UID, inStoreOrder[0]);
    EXPECT_EQ(targets[1].uid.UID, inStoreOrder[1]);
    EXPECT_EQ(targets[0].text, store_.GetTaskByUID(inStoreOrder[0])->fTXT_Title);
    // The target's uid carries both the task's UID and its title, and the title equals the shown
    // text.
    EXPECT_EQ(targets[0].uid.Title, targets[0].text);
    EXPECT_FALSE(targets[0].text.isEmpty());
    EXPECT_EQ(targets[0].image, 26);
}

} // namespace
