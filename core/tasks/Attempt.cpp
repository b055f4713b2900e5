#include "core/tasks/Attempt.h"

#include "core/tasks/FixedSlotPool.h"
#include "core/text/DateStamp.h"

#include <algorithm>
#include <new>
#include <type_traits>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZB_ATTEMPTS_PLAIN_NEW 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZB_ATTEMPTS_PLAIN_NEW 1
#endif

namespace {

using namespace Qt::StringLiterals;

// A whole number as the writer of the line wrote it; anything else reads 0.
template <typename View> std::int32_t ReadInt(View text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// Position of `c` at or after `from`, or -1. A plain scan: the fields are a few characters long,
// too short for the general string search to pay off.
template <typename View> qsizetype IndexOf(View text, char16_t c, qsizetype from) {
    const auto found = std::find(text.begin() + from, text.end(), c);
    return found == text.end() ? -1 : found - text.begin();
}

// A length the program could have written; anything else is damage.
template <typename View> std::int32_t ReadSeconds(View text, bool& damaged) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0) {
        damaged = true;
        return 0;
    }
    return value;
}

template <typename View> DateTime ReadStamp(View text, bool& damaged) {
    bool valid = true;
    const DateTime value = StampToDateTime(text, &valid);
    if (!valid)
        damaged = true;
    return value;
}

// One reader for both kinds of text: UTF-16 and the Latin-1 bytes of the attempt column.
template <typename View> TZB_Attempt ReadAttempt(View sValue, bool* damaged) {
    TZB_Attempt attempt;
    bool anyDamage = false;
    qsizetype pos = 0;
    // The next field, or an empty view when no "|" is left.
    auto nextField = [&](bool& found) -> View {
        const qsizetype bar = IndexOf(sValue, u'|', pos);
        if (bar < 0) {
            found = false;
            return {};
        }
        found = true;
        const View field = sValue.mid(pos, bar - pos);
        pos = bar + 1;
        return field;
    };

    bool found = false;
    const View begin = nextField(found);
    if (found && !begin.isEmpty()) {
        attempt.dtBegin = ReadStamp(begin, anyDamage);
        const View seconds = nextField(found);
        if (found && !seconds.isEmpty()) {
            attempt.iAllSec = ReadSeconds(seconds, anyDamage);
            for (;;) {
                const View field = nextField(found);
                if (!found || field.isEmpty())
                    break;
                const qsizetype eq = IndexOf(field, u'=', 0);
                const View key = eq < 0 ? View() : field.left(eq);
                const View value = eq < 0 ? field : field.mid(eq + 1);
                if (key == "LMD"_L1)
                    attempt.SetModifiedAt(ReadStamp(value, anyDamage));
                else if (key == "NMD"_L1)
                    attempt.SetDefBegin(ReadStamp(value, anyDamage));
                else if (key == "NMS"_L1)
                    attempt.SetDefSeconds(ReadInt(value));
                else if (key == "DEL"_L1)
                    attempt.bDeleted = value == "1"_L1;
                else if (key == "MAD"_L1)
                    attempt.bManualAdd = value == "1"_L1;
            }
        }
    }
    if (damaged)
        *damaged = anyDamage;
    return attempt;
}

#ifndef ZB_ATTEMPTS_PLAIN_NEW
// Every object of the pool outlives the program's end, so the pool must too: it is never destroyed.
static_assert(std::is_trivially_destructible_v<FixedSlotPool>);
constinit FixedSlotPool attemptPool(sizeof(TZB_Attempt));
constinit thread_local FixedSlotPool::ThreadSlots attemptSlots;

// Hands this thread's slots back when the thread ends. Made when the thread first takes slots from
// the pool, so that the allocation's fast path reads only the plain thread-local above.
struct ThreadSlotsReturn {
    ~ThreadSlotsReturn() { attemptPool.ReturnThreadSlots(attemptSlots); }
    void Arm() { armed = true; }
    bool armed = false;
};
thread_local ThreadSlotsReturn attemptSlotsReturn;
#endif

} // namespace

TZB_Attempt::TZB_Attempt(const TZB_Attempt& other)
    : dtBegin(other.dtBegin), iAllSec(other.iAllSec), bDeleted(other.bDeleted), bManualAdd(other.bManualAdd),
      edit_(other.edit_ ? std::make_unique<EditRecord>(*other.edit_) : nullptr) {}

TZB_Attempt& TZB_Attempt::operator=(const TZB_Attempt& other) {
    if (this == &other)
        return *this;
    dtBegin = other.dtBegin;
    iAllSec = other.iAllSec;
    bDeleted = other.bDeleted;
    bManualAdd = other.bManualAdd;
    if (!other.edit_)
        edit_.reset();
    else if (edit_)
        *edit_ = *other.edit_;
    else
        edit_ = std::make_unique<EditRecord>(*other.edit_);
    return *this;
}

TZB_Attempt::EditRecord& TZB_Attempt::Edit() {
    if (!edit_)
        edit_ = std::make_unique<EditRecord>();
    return *edit_;
}

void TZB_Attempt::SetDefSeconds(std::int32_t seconds) {
    if (edit_ || seconds != 0)
        Edit().iDef = seconds;
}

void TZB_Attempt::SetDefBegin(DateTime begin) {
    if (edit_ || !begin.IsZero())
        Edit().dtDef = begin;
}

void TZB_Attempt::SetModifiedAt(DateTime when) {
    if (edit_ || !when.IsZero())
        Edit().dtModified = when;
}

#ifdef ZB_ATTEMPTS_PLAIN_NEW
void* TZB_Attempt::operator new(std::size_t size) {
    return ::operator new(size);
}

void TZB_Attempt::operator delete(void* object, std::size_t /*size*/) noexcept {
    ::operator delete(object);
}
#else
void* TZB_Attempt::operator new(std::size_t size) {
    if (size != attemptPool.SlotSize())
        return ::operator new(size);
    FixedSlotPool::ThreadSlots& mine = attemptSlots;
    if (mine.free == nullptr && mine.next == mine.end)
        attemptSlotsReturn.Arm();
    return attemptPool.Allocate(mine);
}

void TZB_Attempt::operator delete(void* object, std::size_t size) noexcept {
    if (size != attemptPool.SlotSize())
        ::operator delete(object);
    else
        attemptPool.Free(object);
}
#endif

void TZB_Attempt::AppendTo(QString& out) const {
    AppendStamp(out, dtBegin);
    out += u'|';
    out += QString::number(iAllSec);
    out += u'|';
    if (edit_ && !edit_->dtModified.IsZero()) {
        out += u"LMD=";
        AppendStamp(out, edit_->dtModified);
        out += u"|NMD=";
        AppendStamp(out, edit_->dtDef);
        out += u"|NMS=";
        out += QString::number(edit_->iDef);
        out += u'|';
    }
    if (bDeleted)
        out += u"DEL=1|";
    if (bManualAdd)
        out += u"MAD=1|";
}

QString TZB_Attempt::SaveToString() const {
    QString line;
    line.reserve(64);
    AppendTo(line);
    return line;
}

TZB_Attempt TZB_Attempt::CreateFromString(QStringView sValue, bool* damaged) {
    return ReadAttempt(sValue, damaged);
}

TZB_Attempt TZB_Attempt::CreateFromString(QLatin1StringView sValue, bool* damaged) {
    return ReadAttempt(sValue, damaged);
}
