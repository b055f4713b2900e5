/*
 * Checks CheckAttempt, which decides whether an attempt with a given day, start second and length
 * may be stored beside a task's other attempts. A fixture builds one task with a live attempt, a
 * deleted one and one on the day before. A table of cases runs through it with a parameterised
 * test, each case naming the problem expected. Further tests check the texts that name a colliding
 * attempt and wrap an end past midnight. They also check that an edited attempt which already ran
 * past midnight is allowed only while its length is unchanged.
 */
#include "core/tasks/Attempt.h"
#include "core/tasks/Task.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"
#include "ui/logic/pages/AttemptCheck.h"

#include "tests/support/DateAt.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Seconds per hour and per minute, used to write start offsets and lengths.
constexpr int H = 3600;
constexpr int M = 60;

// One task with, on 14 March 2024, an attempt 10:00:00-10:30:00 and a deleted one
// 12:00:00-12:10:00, and on 13 March one 10:00:00-11:00:00.
class AttemptCheckFixture {
public:
    // The deleted attempt is kept, and a case below shows it still blocks an overlapping time.
    AttemptCheckFixture() {
        // tenOClock is kept so cases can pass it as the attempt being edited.
        tenOClock = Add(At(2024, 3, 14, 10, 0, 0), 30 * M);
        Add(At(2024, 3, 14, 12, 0, 0), 10 * M)->bDeleted = true;
        Add(At(2024, 3, 13, 10, 0, 0), 1 * H);
    }

    // The task owns each attempt through a unique_ptr; the returned raw pointer stays valid while
    // the fixture lives.
    TZB_Attempt* Add(DateTime begin, int seconds) {
        auto attempt = std::make_unique<TZB_Attempt>();
        attempt->dtBegin = begin;
        attempt->iAllSec = seconds;
        task.fAttempts.push_back(std::move(attempt));
        return task.fAttempts.back().get();
    }

    TZB_Task task;
    TZB_Attempt* tenOClock = nullptr;
};

// Long after every day of the cases, unless a case says when it is checked.
const DateTime kLongAfter = At(2024, 4, 1, 12, 0, 0);
// The afternoon of the day that holds the attempts.
const DateTime kAfternoon = At(2024, 3, 14, 15, 45, 12, 700);

// start is seconds after midnight of day and length is in seconds; now defaults to a moment after
// every case's day, so the Future check stays out of the way.
struct CheckCase {
    const char* name;
    DateTime day;
    int start;
    int length;
    bool editingTenOClock;
    AttemptProblem expected;
    DateTime now = kLongAfter;
};

// Lets gtest print a case by its name in failure messages instead of as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

const DateTime kDay = At(2024, 3, 14);
const DateTime kEmptyDay = At(2024, 3, 20);

// Boundaries traced: 0 plus 24*H ends exactly at 24:00:00 and fits, while one more second is
// NextDay. A start at 10:30:00, where tenOClock ends, counts as Overlap, so shared endpoints
// collide; 10:30:01 is clear. With now at 15:45:12.700, a 5-minute attempt from 15:40:12 ends at
// 15:45:12 and passes, while one starting a second later is Future.
const CheckCase kCases[] = {
    {"a whole day ends at 24:00:00", kEmptyDay, 0, 24 * H, false, AttemptProblem::None},
    {"a whole day and a second", kEmptyDay, 0, 24 * H + 1, false, AttemptProblem::NextDay},
    {"more than 24 hours", kEmptyDay, 0, 25 * H, false, AttemptProblem::NextDay},
    {"23:00:00 for an hour", kDay, 23 * H, 1 * H, false, AttemptProblem::None},
    {"23:00:00 for an hour and a second", kDay, 23 * H, 1 * H + 1, false, AttemptProblem::NextDay},
    {"same start", kDay, 10 * H, 5 * M, false, AttemptProblem::SameStart},
    {"starts where the other ends", kDay, 10 * H + 30 * M, 5 * M, false, AttemptProblem::Overlap},
    {"ends where the other starts", kDay, 9 * H + 55 * M, 5 * M, false, AttemptProblem::Overlap},
    {"one second after the other", kDay, 10 * H + 30 * M + 1, 5 * M, false, AttemptProblem::None},
    {"one second before the other", kDay, 9 * H + 55 * M - 1, 5 * M, false, AttemptProblem::None},
    {"covers the other", kDay, 9 * H, 3 * H, false, AttemptProblem::Overlap},
    {"inside the other", kDay, 10 * H + 10 * M, 5 * M, false, AttemptProblem::Overlap},
    {"inside a deleted one", kDay, 12 * H + 5 * M, 1 * M, false, AttemptProblem::Overlap},
    {"another day at the same time", At(2024, 3, 15), 10 * H, 30 * M, false, AttemptProblem::None},
    {"the day before, after its attempt", At(2024, 3, 13), 11 * H + 1, 30 * M, false, AttemptProblem::None},
    {"the edited attempt itself", kDay, 10 * H, 40 * M, true, AttemptProblem::None},
    {"the edited attempt moved onto another", kDay, 11 * H + 55 * M, 10 * M, true, AttemptProblem::Overlap},
    {"ends at the current second", kDay, 15 * H + 40 * M + 12, 5 * M, false, AttemptProblem::None,
     kAfternoon},
    {"ends a second later than now", kDay, 15 * H + 40 * M + 13, 5 * M, false, AttemptProblem::Future,
     kAfternoon},
    {"starts later today", kDay, 16 * H, 5 * M, false, AttemptProblem::Future, kAfternoon},
    {"the edited attempt stretched past now", kDay, 10 * H, 6 * H, true, AttemptProblem::Future, kAfternoon},
    {"tomorrow morning", At(2024, 3, 15), 9 * H, 5 * M, false, AttemptProblem::Future, kAfternoon},
    {"yesterday, later in the day than now", At(2024, 3, 13), 16 * H, 1 * H, false, AttemptProblem::None,
     kAfternoon},
};

class AttemptCheckTable : public ::testing::TestWithParam<CheckCase> {};

// Each case gets a fresh fixture, so no case sees another's attempts.
TEST_P(AttemptCheckTable, DecidesWhetherTheAttemptFits) {
    const CheckCase& c = GetParam();
    AttemptCheckFixture fixture;
    // A null edited attempt means a new attempt; passing tenOClock keeps it from colliding with
    // itself.
    const TZB_Attempt* edited = c.editingTenOClock ? fixture.tenOClock : nullptr;
    EXPECT_EQ(CheckAttempt(fixture.task, edited, c.day, c.start, c.length, c.now).problem, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AttemptCheckTable, ::testing::ValuesIn(kCases));

TEST(AttemptCheckTexts, NameTheCollidingAttemptAndWrapTheEndAfterMidnight) {
    SetAppTextsEn();
    AttemptCheckFixture fixture;
    // A one-minute attempt at 10:30:00 touches tenOClock's end, so result.other names it and its
    // times appear in the message.
    const AttemptCheckResult result =
        CheckAttempt(fixture.task, nullptr, kDay, 10 * H + 30 * M, M, kLongAfter);
    ASSERT_EQ(result.other, fixture.tenOClock);
    EXPECT_EQ(AttemptProblemText(result),
              QStringLiteral("Error: the attempt overlaps with another attempt (10:00:00 - 10:30:00)."));
    // 23:00:00 plus two hours prints as 01:00:00, the end wrapped past midnight.
    EXPECT_EQ(AttemptWhatTimeText(23 * H, 2 * H), QStringLiteral("Attempt time: 23:00:00 - 01:00:00"));
    EXPECT_EQ(AttemptProblemText({AttemptProblem::Future, nullptr}),
              QStringLiteral("Error: the attempt ends later than now."));
}

} // namespace

// An attempt kept whole while the computer slept runs past midnight; editing it must not be
// refused for that as long as it keeps its length, while a new length, a new attempt or one that
// ended by midnight is held to midnight: reports count an attempt on its start day.
TEST(AttemptCheckPastMidnight, SparesAnEditedAttemptThatAlreadyRanIntoTheNextDayOnlyWhileItKeepsItsLength) {
    AttemptCheckFixture fixture;
    // 08:00:00 for 30 hours ends at 14:00:00 the next day, as if the computer slept through it.
    TZB_Attempt* slept = fixture.Add(At(2024, 3, 10, 8, 0, 0), 30 * H);
    // 23:00:00 for two hours ends at 01:00:00 the next day.
    TZB_Attempt* lateNight = fixture.Add(At(2024, 3, 5, 23, 0, 0), 2 * H);
    struct Case {
        const char* name;
        const TZB_Attempt* edited;
        int start;
        int length;
        AttemptProblem expected;
    };
    // Moving the start while keeping the length is spared, as "started an hour later" shows. Any
    // new length is held to midnight: 8*H+16*H ends at 24:00:00 and passes, while 25 hours or one
    // extra second is NextDay.
    for (const Case& c : {
             Case{"unchanged", slept, 8 * H, 30 * H, AttemptProblem::None},
             Case{"started an hour later", slept, 9 * H, 30 * H, AttemptProblem::None},
             Case{"an hour past midnight, started half an hour earlier", lateNight, 22 * H + 30 * M, 2 * H,
                  AttemptProblem::None},
             Case{"shortened to end by midnight", slept, 8 * H, 16 * H, AttemptProblem::None},
             Case{"its length changed to 25 hours", slept, 8 * H, 25 * H, AttemptProblem::NextDay},
             Case{"a second longer", slept, 8 * H, 30 * H + 1, AttemptProblem::NextDay},
             Case{"started at 20:00:00 for 5 hours", slept, 20 * H, 5 * H, AttemptProblem::NextDay},
             Case{"an hour past midnight, a second longer", lateNight, 23 * H, 2 * H + 1,
                  AttemptProblem::NextDay},
             Case{"a new attempt of that length", nullptr, 20 * H, 30 * H, AttemptProblem::NextDay},
             Case{"an attempt that ended by midnight stretched past it", fixture.tenOClock, 10 * H, 15 * H,
                  AttemptProblem::NextDay},
             Case{"an attempt that ended by midnight moved to 23:00:00 for an hour and a second",
                  fixture.tenOClock, 23 * H, 1 * H + 1, AttemptProblem::NextDay},
         }) {
        SCOPED_TRACE(c.name);
        // Each attempt stays on its own day; the new one is checked on the day of the slept one.
        const DateTime attemptDay = (c.edited ? c.edited : slept)->dtBegin.Date();
        EXPECT_EQ(CheckAttempt(fixture.task, c.edited, attemptDay, c.start, c.length, kLongAfter).problem,
                  c.expected);
    }
}
