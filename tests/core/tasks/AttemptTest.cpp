/*
 * Tests how TZB_Attempt reads and writes its one-line form. The line is a begin stamp, a length in
 * seconds, and then KEY=value fields, each ended by "|". The edit values (modified-at, edited
 * begin and edited length) make up an edit record that is present only once a non-zero value is
 * set. The tests check that copies, moves and assignments carry that record whole and keep it
 * independent, that many threads can make and free attempts at once, and that the UTF-16 and
 * Latin-1 readers agree and report damage the same way. EditedAttempt and ExpectSameFields are
 * shared by the copy and thread tests.
 */
#include "core/tasks/Attempt.h"

#include "tests/support/DateAt.h"
#include "tests/support/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Sets all three edit values, so every use carries a record. The begin is five minutes after the
// edited begin of 10:00, and the length of 900 differs from the edited 600, so a swapped field
// would show.
TZB_Attempt EditedAttempt() {
    TZB_Attempt edited;
    edited.dtBegin = At(2024, 5, 1, 10, 5);
    edited.iAllSec = 900;
    edited.SetModifiedAt(At(2024, 5, 2, 8));
    edited.SetDefBegin(At(2024, 5, 1, 10));
    edited.SetDefSeconds(600);
    return edited;
}

// Comparing SaveToString as well catches any field that the getters above do not reach.
void ExpectSameFields(const TZB_Attempt& a, const TZB_Attempt& b) {
    EXPECT_EQ(a.dtBegin, b.dtBegin);
    EXPECT_EQ(a.iAllSec, b.iAllSec);
    EXPECT_EQ(a.ModifiedAt(), b.ModifiedAt());
    EXPECT_EQ(a.DefBegin(), b.DefBegin());
    EXPECT_EQ(a.DefSeconds(), b.DefSeconds());
    EXPECT_EQ(a.bDeleted, b.bDeleted);
    EXPECT_EQ(a.bManualAdd, b.bManualAdd);
    EXPECT_EQ(a.SaveToString(), b.SaveToString());
}

} // namespace

// Half a million of these stay loaded: the edit fields must not sit in every one.
static_assert(sizeof(TZB_Attempt) <= 24);

// Each line goes through both reader overloads, which must agree on whether a record exists.
TEST(AttemptEditRecord, OnlyAnEditedAttemptHoldsOne) {
    const struct {
        const char* line;
        bool record;
    } cases[] = {
        {"20230219143005|125|", false},
        {"20230219143005|125|DEL=1|MAD=1|", false},
        {"20230219143005|125|LMD=20230220090000|NMD=20230219140000|NMS=600|", true},
        {"20230219143005|125|NMD=20230219140000|", true}, // a begin before an edit alone still counts
        {"20230219143005|125|NMS=0|", false},             // zero values are what no record reads
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(TZB_Attempt::CreateFromString(S(c.line)).HasEditRecord(), c.record);
        EXPECT_EQ(TZB_Attempt::CreateFromString(QLatin1StringView(c.line)).HasEditRecord(), c.record);
    }

    // Explicitly setting zero values must not create a record. A single non-zero length then does,
    // while the other two edit values still read as zero.
    TZB_Attempt plain;
    plain.SetModifiedAt(DateTime());
    plain.SetDefBegin(DateTime());
    plain.SetDefSeconds(0);
    EXPECT_FALSE(plain.HasEditRecord());
    plain.SetDefSeconds(30);
    EXPECT_TRUE(plain.HasEditRecord());
    EXPECT_EQ(plain.DefSeconds(), 30);
    EXPECT_TRUE(plain.DefBegin().IsZero());
    EXPECT_TRUE(plain.ModifiedAt().IsZero());
}

// Copies stand on their own: an edit of the copy's record never reaches the original, and every
// kind of assignment leaves the target equal to its source.
TEST(AttemptEditRecord, CopiesAreWholeAndIndependent) {
    const TZB_Attempt edited = EditedAttempt();
    TZB_Attempt plain;
    plain.dtBegin = At(2024, 5, 3, 9);
    plain.iAllSec = 60;
    plain.bManualAdd = true;

    // Changing the copy's three edit values afterwards checks that the copy has its own record
    // rather than sharing the original's.
    TZB_Attempt copy = edited;
    ExpectSameFields(copy, edited);
    copy.SetDefSeconds(1);
    copy.SetDefBegin(At(2020, 1, 1));
    copy.SetModifiedAt(At(2020, 1, 2));
    EXPECT_EQ(edited.DefSeconds(), 600);
    EXPECT_EQ(edited.DefBegin(), At(2024, 5, 1, 10));
    EXPECT_EQ(edited.ModifiedAt(), At(2024, 5, 2, 8));

    // Targets are held by value and sources by reference. The "edited over edited" target is the
    // copy already changed above, so its values differ from its source.
    const struct {
        const char* name;
        TZB_Attempt target;
        const TZB_Attempt& source;
    } cases[] = {
        {"edited over plain", plain, edited},
        {"edited over edited", copy, edited},
        {"plain over edited", edited, plain},
        {"plain over plain", TZB_Attempt(), plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Copying again keeps the table entry itself untouched, so every case starts from its
        // stored target.
        TZB_Attempt target = c.target;
        target = c.source;
        ExpectSameFields(target, c.source);
        EXPECT_EQ(target.HasEditRecord(), c.source.HasEditRecord());
        // 7 is held by no source (plain has 0, edited has 600), so an assignment that shared
        // storage would show up here.
        target.SetDefSeconds(7);
        EXPECT_NE(c.source.DefSeconds(), 7);
    }

    // Assigning an attempt to itself through an alias must keep its record.
    TZB_Attempt self = edited;
    const TZB_Attempt& alias = self;
    self = alias;
    ExpectSameFields(self, edited);

    // Both move construction and move assignment must carry the record. The moved-from objects are
    // not checked afterwards.
    TZB_Attempt moved = std::move(self);
    ExpectSameFields(moved, edited);
    TZB_Attempt target = plain;
    target = std::move(moved);
    ExpectSameFields(target, edited);
}

// Attempts are made on the threads that decode a load's rows, all at once, and freed anywhere.
TEST(AttemptEditRecord, ThreadsMakeAndFreeAttemptsAtOnce) {
    // Each thread appends 20000 attempts in each of two rounds, so each vector ends with 40000
    // slots, and the even positions of the first round are null.
    constexpr int Threads = 4;
    constexpr int PerThread = 20000;
    std::vector<std::vector<std::unique_ptr<TZB_Attempt>>> made(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([t, &mine = made[static_cast<size_t>(t)]] {
            for (int round = 0; round < 2; ++round) {
                for (int i = 0; i < PerThread; ++i) {
                    auto attempt =
                        std::make_unique<TZB_Attempt>(i % 20 == 0 ? EditedAttempt() : TZB_Attempt());
                    // Tags each attempt with its thread and index. For example, thread 2, i = 5
                    // gives 40005.
                    attempt->iAllSec = t * PerThread + i;
                    mine.push_back(std::move(attempt));
                }
                // Every other one freed, so the next round reuses slots.
                if (round == 0)
                    for (size_t i = 0; i < mine.size(); i += 2)
                        mine[i].reset();
            }
        });
    for (auto& thread : threads)
        thread.join();

    std::vector<const TZB_Attempt*> seen;
    for (int t = 0; t < Threads; ++t) {
        const auto& mine = made[static_cast<size_t>(t)];
        // Losing a push_back to a race would show here as a size other than 40000.
        ASSERT_EQ(mine.size(), 2u * PerThread);
        for (size_t i = 0; i < mine.size(); ++i) {
            if (!mine[i])
                continue;
            // i % PerThread recovers the loop index in either round. For example, position 20005
            // is round 1, index 5.
            const int index = static_cast<int>(i % PerThread);
            EXPECT_EQ(mine[i]->iAllSec, t * PerThread + index);
            // The record must match the every-twentieth pattern, so edit data that leaked between
            // threads would fail here.
            EXPECT_EQ(mine[i]->HasEditRecord(), index % 20 == 0);
            seen.push_back(mine[i].get());
        }
    }
    // After sorting, equal neighbours would mean two live attempts at one address.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "two attempts share a slot";
    // The main thread frees what the others made.
    made.clear();
}

// Edit keys come in the order LMD, NMD, NMS, then DEL and MAD; the flags are written only when
// true. Each case is also read back.
TEST(AttemptLine, WritesTheDocumentedForms) {
    struct Case {
        const char* name;
        TZB_Attempt attempt;
        const char* line;
    };
    TZB_Attempt plain;
    plain.dtBegin = At(2023, 2, 19, 14, 30, 5);
    plain.iAllSec = 125;
    TZB_Attempt edited = plain;
    edited.SetModifiedAt(At(2023, 2, 20, 9, 0, 0));
    edited.SetDefBegin(At(2023, 2, 19, 14, 0, 0));
    edited.SetDefSeconds(600);
    TZB_Attempt flagged = edited;
    flagged.bDeleted = true;
    flagged.bManualAdd = true;

    const Case cases[] = {
        {"never edited", plain, "20230219143005|125|"},
        {"edited", edited, "20230219143005|125|LMD=20230220090000|NMD=20230219140000|NMS=600|"},
        {"deleted and by hand", flagged,
         "20230219143005|125|LMD=20230220090000|NMD=20230219140000|NMS=600|DEL=1|MAD=1|"},
        {"empty", TZB_Attempt(), "18991230000000|0|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.attempt.SaveToString(), S(c.line));
        // Reading SaveToString's own output must restore every field, the empty attempt's begin
        // stamp included.
        const TZB_Attempt back = TZB_Attempt::CreateFromString(c.attempt.SaveToString());
        EXPECT_EQ(back.dtBegin, c.attempt.dtBegin);
        EXPECT_EQ(back.iAllSec, c.attempt.iAllSec);
        EXPECT_EQ(back.ModifiedAt(), c.attempt.ModifiedAt());
        EXPECT_EQ(back.DefBegin(), c.attempt.DefBegin());
        EXPECT_EQ(back.DefSeconds(), c.attempt.DefSeconds());
        EXPECT_EQ(back.bDeleted, c.attempt.bDeleted);
        EXPECT_EQ(back.bManualAdd, c.attempt.bManualAdd);
    }
}

// The reader stops quietly on a bad field and keeps what it read before. For example,
// "|125|DEL=1|" yields nothing, because the begin field is empty.
TEST(AttemptLine, ReaderToleratesOddLines) {
    struct Case {
        const char* line;
        int seconds;
        bool hasBegin;
        bool deleted;
        bool manual;
        int def;
    };
    const Case cases[] = {
        {"", 0, false, false, false, 0},
        {"20230219143005", 0, false, false, false, 0},     // no "|" at all: nothing is read
        {"20230219143005|125", 0, true, false, false, 0},  // seconds without their "|"
        {"20230219143005|abc|", 0, true, false, false, 0}, // malformed number reads 0
        {"20230219143005|125|DEL=0|", 125, true, false, false, 0},
        {"20230219143005|125|del=1|MAD=1|", 125, true, false, true, 0}, // keys are case-sensitive
        {"20230219143005|125|NMS=x|", 125, true, false, false, 0},
        {"20230219143005|125||DEL=1|", 125, true, false, false, 0}, // an empty field ends the list
        {"20230219143005|125|XYZ=1|DEL=1|trailing", 125, true, true, false, 0},
        {"|125|DEL=1|", 0, false, false, false, 0}, // empty begin stops at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TZB_Attempt a = TZB_Attempt::CreateFromString(S(c.line));
        EXPECT_EQ(a.iAllSec, c.seconds);
        EXPECT_EQ(!a.dtBegin.IsZero(), c.hasBegin);
        EXPECT_EQ(a.bDeleted, c.deleted);
        EXPECT_EQ(a.bManualAdd, c.manual);
        EXPECT_EQ(a.DefSeconds(), c.def);
    }
    // A line with no "|" leaves the attempt empty as a whole, not just without a length.
    EXPECT_TRUE(TZB_Attempt::CreateFromString(S("20230219143005")).IsEmpty());
}

// An impossible begin stamp leaves the begin zero and sets the flag, but the reader still takes
// the length and the LMD field that follow.
TEST(AttemptLine, DamagedStampIsReportedNotThrown) {
    bool damaged = false;
    const TZB_Attempt a = TZB_Attempt::CreateFromString(S("20231345250000|90|LMD=20230101000000|"), &damaged);
    EXPECT_TRUE(damaged);
    EXPECT_TRUE(a.dtBegin.IsZero());
    EXPECT_EQ(a.iAllSec, 90);
    EXPECT_EQ(a.ModifiedAt(), At(2023, 1, 1));

    // Reusing the flag, which is true from the call above, shows that the reader clears it on a
    // good line rather than only setting it.
    TZB_Attempt::CreateFromString(S("20230101000000|90|"), &damaged);
    EXPECT_FALSE(damaged);
}

// No run is shorter than nothing, but one left going over a suspended day is longer than a day:
// only a negative length or one that is no number fitting its field is damage, read as 0.
TEST(AttemptLine, OnlyNegativeOrNonNumericLengthsAreDamage) {
    // 86401 is accepted as a run longer than a day, and 2147483647 as the largest value that fits.
    // 99999999999 overflows and reads as 0, like the negative values and the non-numbers.
    const struct {
        const char* line;
        int seconds;
        bool damaged;
    } cases[] = {
        {"20230219143005|0|", 0, false},          {"20230219143005|86400|", 86400, false},
        {"20230219143005|86401|", 86401, false},  {"20230219143005|2147483647|", 2147483647, false},
        {"20230219143005|-1|", 0, true},          {"20230219143005|-2147483648|", 0, true},
        {"20230219143005|99999999999|", 0, true}, // beyond its field
        {"20230219143005|1h|", 0, true},          {"20230219143005|x|", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        bool damaged = false;
        const TZB_Attempt a = TZB_Attempt::CreateFromString(S(c.line), &damaged);
        EXPECT_EQ(a.iAllSec, c.seconds);
        EXPECT_EQ(damaged, c.damaged);
        // A damaged length must not cost the begin, which is read first.
        EXPECT_EQ(a.dtBegin, At(2023, 2, 19, 14, 30, 5));
        bool latin1Damaged = false;
        EXPECT_EQ(TZB_Attempt::CreateFromString(QLatin1StringView(c.line), &latin1Damaged).iAllSec,
                  c.seconds);
        EXPECT_EQ(latin1Damaged, c.damaged);
    }
}

// Once an edited begin is set, it stands in for dtBegin. A reload whose dtBegin moved to 10:05 but
// whose edited begin is 10:00 still matches a running attempt begun at 10:00, and one whose edited
// begin is 9:00 does not.
TEST(AttemptLine, SameAttemptComparesTheFirstBegin) {
    TZB_Attempt running;
    running.dtBegin = At(2024, 5, 1, 10);
    TZB_Attempt reloaded = running;
    EXPECT_TRUE(IsSameAttempt(running, reloaded));
    reloaded.SetDefBegin(reloaded.dtBegin);
    reloaded.dtBegin = At(2024, 5, 1, 10, 5);
    EXPECT_TRUE(IsSameAttempt(running, reloaded));
    reloaded.SetDefBegin(At(2024, 5, 1, 9));
    EXPECT_FALSE(IsSameAttempt(running, reloaded));
}

// The database column is read as Latin-1 bytes, other callers read UTF-16: both must read a line
// the same way, odd lines included.
TEST(AttemptLine, Latin1AndUtf16ReadersAgree) {
    // The lines are built from Latin-1 bytes on both sides, so the two readers see the same
    // characters, including the non-ASCII bytes, signs and padding.
    const char* const lines[] = {
        "20230219143005|125|",
        "20230219143005|125|LMD=20230220090000|NMD=20230219140000|NMS=600|DEL=1|MAD=1|",
        "20230219143005| 125 |",      // spaces around a number
        "20230219143005|+125|",       // a sign
        "20230219143005|2147483648|", // beyond an int
        "20230219143005|12\xA0|",     // a Latin-1 space inside a field
        "2023021914300\xB2|125|",     // a superscript two is no digit
        "20231345250000|90|LMD=20230101000000|",
        "20230219143005|125|NMS=-7|XYZ|DEL=1|",
        "20230219143005|125|=1|MAD=1|",
        "|125|",
        "no bars at all",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        bool damaged16 = false;
        bool damaged1 = false;
        const TZB_Attempt a = TZB_Attempt::CreateFromString(QString::fromLatin1(line), &damaged16);
        const TZB_Attempt b = TZB_Attempt::CreateFromString(QLatin1StringView(line), &damaged1);
        // The damage flags must agree as well as the values, so one reader cannot accept what the
        // other reports as damaged.
        EXPECT_EQ(damaged1, damaged16);
        EXPECT_EQ(b.dtBegin, a.dtBegin);
        EXPECT_EQ(b.iAllSec, a.iAllSec);
        EXPECT_EQ(b.ModifiedAt(), a.ModifiedAt());
        EXPECT_EQ(b.DefBegin(), a.DefBegin());
        EXPECT_EQ(b.DefSeconds(), a.DefSeconds());
        EXPECT_EQ(b.bDeleted, a.bDeleted);
        EXPECT_EQ(b.bManualAdd, a.bManualAdd);
    }
}
