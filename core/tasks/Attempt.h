#pragma once

#include "lang/DateTime.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <memory>

// One timed run of a task. An attempt with 0 seconds and a zero begin counts as no attempt.
//
// A long history holds half a million of these. A task's attempts are made when first asked for
// (see TaskAttempts), each at a fixed address (the stopwatch, the panels and the editor point at
// them), and the object is kept small: the fields only an edited attempt has live in a record of
// their own, made at the first edit, and the objects made with `new` come from a pool of fixed
// slots.
class TZB_Attempt final {
public:
    DateTime dtBegin;         // begin, whole seconds
    std::int32_t iAllSec = 0; // length in seconds
    bool bDeleted = false;    // kept and shown struck out, counted nowhere
    bool bManualAdd = false;  // entered by hand rather than timed

    TZB_Attempt() = default;
    // Copies are whole: the edit record is copied, never shared.
    TZB_Attempt(const TZB_Attempt& other);
    TZB_Attempt& operator=(const TZB_Attempt& other);
    TZB_Attempt(TZB_Attempt&&) noexcept = default;
    TZB_Attempt& operator=(TZB_Attempt&&) noexcept = default;
    ~TZB_Attempt() = default;

    // Length before the first edit (0 while never edited).
    std::int32_t DefSeconds() const { return edit_ ? edit_->iDef : 0; }
    // Begin before the first edit (zero while never edited).
    DateTime DefBegin() const { return edit_ ? edit_->dtDef : DateTime(); }
    // Time of the last edit; zero means never edited.
    DateTime ModifiedAt() const { return edit_ ? edit_->dtModified : DateTime(); }
    // Setting a zero value on an attempt that has no edit record makes none.
    void SetDefSeconds(std::int32_t seconds);
    void SetDefBegin(DateTime begin);
    void SetModifiedAt(DateTime when);
    // Whether the attempt holds an edit record.
    bool HasEditRecord() const { return edit_ != nullptr; }

    bool IsEmpty() const { return iAllSec == 0 && dtBegin.IsZero(); }
    // The begin it had first: the one before any edit.
    DateTime FirstBegin() const {
        const DateTime def = DefBegin();
        return def.IsZero() ? dtBegin : def;
    }

    // The database line: "stamp|seconds|" then, once edited, "LMD=stamp|NMD=stamp|NMS=n|",
    // then "DEL=1|" and "MAD=1|" where they hold.
    QString SaveToString() const;
    void AppendTo(QString& out) const;

    // Reads a line as written by SaveToString. Fields end at "|"; text after the last "|" is
    // never read; a missing field ends the reading with what was read so far; a malformed
    // number reads 0. A 14-character stamp that is no date, and a length that is negative or no
    // number that fits its field, leave that value zero and set *damaged, so the caller can log
    // it and go on. Any other length stands: a run left going over a suspended day is longer
    // than a day.
    static TZB_Attempt CreateFromString(QStringView sValue, bool* damaged = nullptr);
    // The same for a Latin-1 line, as the database column stores it.
    static TZB_Attempt CreateFromString(QLatin1StringView sValue, bool* damaged = nullptr);

    // From the attempts' pool of fixed slots (plain `new` under AddressSanitizer, which then still
    // finds a use after free).
    static void* operator new(std::size_t size);
    static void operator delete(void* object, std::size_t size) noexcept;

private:
    struct EditRecord {
        DateTime dtDef;
        DateTime dtModified;
        std::int32_t iDef = 0;
    };
    EditRecord& Edit();

    std::unique_ptr<EditRecord> edit_; // null while never edited
};

// Two attempts are the same run when their first begins are equal.
inline bool IsSameAttempt(const TZB_Attempt& a, const TZB_Attempt& b) {
    return a.FirstBegin() == b.FirstBegin();
}
