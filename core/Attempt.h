#pragma once

#include "lang/DateTime.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstdint>

// One timed run of a task. An attempt with 0 seconds and a zero begin counts as no attempt.
class TZB_Attempt {
public:
    // The day change ends every run at midnight, and the editor keeps a length within a day.
    static constexpr std::int32_t MaxSeconds = 24 * 60 * 60;

    // The two lengths stand side by side so that half a million attempts pack tighter.
    std::int32_t iAllSec = 0; // length in seconds
    std::int32_t iDef = 0;    // length before the first edit (0 while never edited)
    DateTime dtBegin;         // begin, whole seconds
    DateTime dtDef;           // begin before the first edit (zero while never edited)
    DateTime dtModified;      // time of the last edit; zero means never edited
    bool bDeleted = false;    // kept and shown struck out, counted nowhere
    bool bManualAdd = false;  // entered by hand rather than timed

    bool IsEmpty() const { return iAllSec == 0 && dtBegin.IsZero(); }
    // The begin it had first: the one before any edit.
    DateTime FirstBegin() const { return dtDef.IsZero() ? dtBegin : dtDef; }

    // The database line: "stamp|seconds|" then, once edited, "LMD=stamp|NMD=stamp|NMS=n|",
    // then "DEL=1|" and "MAD=1|" where they hold.
    QString SaveToString() const;
    void AppendTo(QString& out) const;

    // Reads a line as written by SaveToString. Fields end at "|"; text after the last "|" is
    // never read; a missing field ends the reading with what was read so far; a malformed
    // number reads 0. A 14-character stamp that is no date, and a length below 0 or above
    // MaxSeconds, leave that value zero and set *damaged, so the caller can log it and go on.
    static TZB_Attempt CreateFromString(QStringView sValue, bool* damaged = nullptr);
    // The same for a Latin-1 line, as the database column stores it.
    static TZB_Attempt CreateFromString(QLatin1StringView sValue, bool* damaged = nullptr);
};

// Two attempts are the same run when their first begins are equal.
inline bool IsSameAttempt(const TZB_Attempt& a, const TZB_Attempt& b) {
    return a.FirstBegin() == b.FirstBegin();
}
