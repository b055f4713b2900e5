/*
 * Checks the one-line text form of a TZB_Attempt. SaveToString writes the begin stamp and the
 * seconds, each followed by "|", and then optional KEY=value fields; CreateFromString reads such a
 * line back. Table-driven cases pin the exact written form and a lossless round trip. Others show
 * how the reader copes with short, malformed or unknown fields, and how a damaged begin stamp or
 * length is reported through the optional flag rather than thrown. The Latin-1 and UTF-16 readers
 * run on the same lines and must agree field by field.
 */
#include "core/Attempt.h"

#include "tests/support/DateAt.h"
#include "tests/support/Utf8Text.h"

#include <gtest/gtest.h>

namespace {} // namespace

// Each attempt builds on the one before it. The edited copy adds the modified stamp, dtDef and
// iDef, which are written as LMD, NMD and NMS after the two fixed fields. The flagged copy then
// adds DEL=1 and MAD=1 in that order. A default attempt is written as 18991230000000 and 0
// seconds, with no optional field at all.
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
    edited.dtModified = At(2023, 2, 20, 9, 0, 0);
    edited.dtDef = At(2023, 2, 19, 14, 0, 0);
    edited.iDef = 600;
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
        // Reading back the line just written must restore every field. For the fields a line
        // leaves out, this means the defaults the reader fills in equal the attempt's own
        // defaults.
        const TZB_Attempt back = TZB_Attempt::CreateFromString(c.attempt.SaveToString());
        EXPECT_EQ(back.dtBegin, c.attempt.dtBegin);
        EXPECT_EQ(back.iAllSec, c.attempt.iAllSec);
        EXPECT_EQ(back.dtModified, c.attempt.dtModified);
        EXPECT_EQ(back.dtDef, c.attempt.dtDef);
        EXPECT_EQ(back.iDef, c.attempt.iDef);
        EXPECT_EQ(back.bDeleted, c.attempt.bDeleted);
        EXPECT_EQ(back.bManualAdd, c.attempt.bManualAdd);
    }
}

TEST(AttemptLine, ReaderToleratesOddLines) {
    struct Case {
        const char* line;
        int seconds;
        bool hasBegin;
        bool deleted;
        bool manual;
        int def;
    };
    // The reader works from the left and keeps what it read before it stops. A begin without its
    // "|" is dropped. A length without its "|", or one that is not a number, reads 0 while the
    // begin is kept. After the length, an unknown key or a bad value is skipped and later keys
    // still count.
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
        // A begin that was never read stays at its zero value, so IsZero tells whether one was
        // read at all.
        EXPECT_EQ(!a.dtBegin.IsZero(), c.hasBegin);
        EXPECT_EQ(a.bDeleted, c.deleted);
        EXPECT_EQ(a.bManualAdd, c.manual);
        EXPECT_EQ(a.iDef, c.def);
    }
    // A begin without its "|" leaves the whole attempt empty, not only its length.
    EXPECT_TRUE(TZB_Attempt::CreateFromString(S("20230219143005")).IsEmpty());
}

TEST(AttemptLine, DamagedStampIsReportedNotThrown) {
    bool damaged = false;
    // Month 13 and hour 25 make the begin stamp unreadable. The flag is set and dtBegin stays
    // zero, yet the length and the LMD field after it are still read.
    const TZB_Attempt a = TZB_Attempt::CreateFromString(S("20231345250000|90|LMD=20230101000000|"), &damaged);
    EXPECT_TRUE(damaged);
    EXPECT_TRUE(a.dtBegin.IsZero());
    EXPECT_EQ(a.iAllSec, 90);
    EXPECT_EQ(a.dtModified, At(2023, 1, 1));

    // The flag still holds true from the line before, so a false result shows that the reader
    // resets it on a good line.
    TZB_Attempt::CreateFromString(S("20230101000000|90|"), &damaged);
    EXPECT_FALSE(damaged);
}

// No run is shorter than nothing or longer than a day: such a length is damage, read as 0.
TEST(AttemptLine, LengthOutsideADayIsReportedAsDamage) {
    // 0 and 86400 are both kept, so a whole day is the longest length allowed. 86401, -1 and both
    // int extremes read as 0 with the flag set. A value past an int's range is not a number at
    // all, so it reads as 0 without the flag.
    const struct {
        const char* line;
        int seconds;
        bool damaged;
    } cases[] = {
        {"20230219143005|0|", 0, false},           {"20230219143005|86400|", 86400, false},
        {"20230219143005|86401|", 0, true},        {"20230219143005|-1|", 0, true},
        {"20230219143005|-2147483648|", 0, true},  {"20230219143005|2147483647|", 0, true},
        {"20230219143005|99999999999|", 0, false}, // no number at all: malformed, as before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        bool damaged = false;
        const TZB_Attempt a = TZB_Attempt::CreateFromString(S(c.line), &damaged);
        EXPECT_EQ(a.iAllSec, c.seconds);
        EXPECT_EQ(damaged, c.damaged);
        // The begin is read whatever happens to the length, so a bad length damages that one field
        // only.
        EXPECT_EQ(a.dtBegin, At(2023, 2, 19, 14, 30, 5));
        bool latin1Damaged = false;
        EXPECT_EQ(TZB_Attempt::CreateFromString(QLatin1StringView(c.line), &latin1Damaged).iAllSec,
                  c.seconds);
        EXPECT_EQ(latin1Damaged, c.damaged);
    }
}

TEST(AttemptLine, SameAttemptComparesTheFirstBegin) {
    TZB_Attempt running;
    running.dtBegin = At(2024, 5, 1, 10);
    TZB_Attempt reloaded = running;
    EXPECT_TRUE(IsSameAttempt(running, reloaded));
    // Once dtDef is set, it serves as the first begin. The reloaded attempt, whose begin moved
    // from 10:00 to 10:05, still matches through its dtDef of 10:00. Once dtDef names 9:00
    // instead, the two no longer match.
    reloaded.dtDef = reloaded.dtBegin;
    reloaded.dtBegin = At(2024, 5, 1, 10, 5);
    EXPECT_TRUE(IsSameAttempt(running, reloaded));
    reloaded.dtDef = At(2024, 5, 1, 9);
    EXPECT_FALSE(IsSameAttempt(running, reloaded));
}

// The database column is read as Latin-1 bytes, other callers read UTF-16: both must read a line
// the same way, odd lines included.
TEST(AttemptLine, Latin1AndUtf16ReadersAgree) {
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
        // QString::fromLatin1 maps each byte to the code point of the same value, so both readers
        // see the same characters. They must therefore agree on every field and on the damage
        // flag.
        const TZB_Attempt a = TZB_Attempt::CreateFromString(QString::fromLatin1(line), &damaged16);
        const TZB_Attempt b = TZB_Attempt::CreateFromString(QLatin1StringView(line), &damaged1);
        EXPECT_EQ(damaged1, damaged16);
        EXPECT_EQ(b.dtBegin, a.dtBegin);
        EXPECT_EQ(b.iAllSec, a.iAllSec);
        EXPECT_EQ(b.dtModified, a.dtModified);
        EXPECT_EQ(b.dtDef, a.dtDef);
        EXPECT_EQ(b.iDef, a.iDef);
        EXPECT_EQ(b.bDeleted, a.bDeleted);
        EXPECT_EQ(b.bManualAdd, a.bManualAdd);
    }
}
