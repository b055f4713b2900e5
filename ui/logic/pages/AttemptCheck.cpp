#include "ui/logic/pages/AttemptCheck.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Task.h"
#include "lang/LangTexts.h"
#include "lang/RelativeDateText.h"
#include "lang/TextFormat.h"

#include <QTime>

#include <cstdint>

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

QString ClockText(std::int64_t secondsOfDay) {
    const int wrapped = static_cast<int>(((secondsOfDay % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay);
    return QTime(0, 0).addSecs(wrapped).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

int SecondsOfDay(DateTime value) {
    return static_cast<int>(value.MsOfDay() / DateTime::MsPerSecond);
}

AttemptCheckResult CheckAttempt(const TZB_Task& task, const TZB_Attempt* edited, DateTime date, int startSec,
                                int lengthSec, DateTime now) {
    const std::int64_t start = startSec;
    const std::int64_t end = start + lengthSec;
    // An attempt that already ran past midnight (kept whole while the computer slept) may still
    // do so while it keeps its length: refusing it would leave no way to apply it unchanged or to
    // mend its start. A new length must end by midnight like any other, or a day would count more
    // than it holds.
    const bool keptPastMidnight =
        edited && lengthSec == edited->iAllSec &&
        SecondsOfDay(edited->dtBegin) + static_cast<std::int64_t>(edited->iAllSec) > kSecondsPerDay;
    if (end > kSecondsPerDay && !keptPastMidnight)
        return {AttemptProblem::NextDay, nullptr};

    const std::int64_t day = date.DayNumber();
    // Time not yet spent would count in today's total at once. Whole seconds, as the fields hold.
    const std::int64_t nowSeconds = now.Ms() / DateTime::MsPerSecond;
    if ((day * kSecondsPerDay) + end > nowSeconds)
        return {AttemptProblem::Future, nullptr};

    // Deleted attempts count too: restoring one must not bring back an overlap.
    for (const auto& attempt : task.fAttempts) {
        const TZB_Attempt* other = attempt.get();
        if (other == edited || other->dtBegin.DayNumber() != day)
            continue;
        const std::int64_t otherStart = SecondsOfDay(other->dtBegin);
        const std::int64_t otherEnd = otherStart + other->iAllSec;
        if (otherStart == start)
            return {AttemptProblem::SameStart, other};
        // Touching counts as overlapping.
        if (start <= otherEnd && end >= otherStart)
            return {AttemptProblem::Overlap, other};
    }
    return {};
}

QString AttemptRangeText(int startSec, int lengthSec) {
    const std::int64_t start = startSec;
    return ClockText(start) + QStringLiteral(" - ") + ClockText(start + lengthSec);
}

QString AttemptWhatTimeText(int startSec, int lengthSec) {
    return FormatText(lng_frmDlg_AttWhatTime, {AttemptRangeText(startSec, lengthSec)});
}

QString AttemptProblemText(const AttemptCheckResult& result) {
    switch (result.problem) {
    case AttemptProblem::None:
        return {};
    case AttemptProblem::NextDay:
        return lng_frmDlg_AttEditorErrOverTime;
    case AttemptProblem::Future:
        return lng_frmDlg_AttEditorErrFuture;
    case AttemptProblem::SameStart:
        return lng_frmDlg_AttEditorErrSameTime;
    case AttemptProblem::Overlap:
        return FormatText(lng_frmDlg_AttEditorErrOnRangeTime,
                          {result.other
                               ? AttemptRangeText(SecondsOfDay(result.other->dtBegin), result.other->iAllSec)
                               : QString()});
    }
    return {};
}

QString AttemptHistoryText(const TZB_Attempt* attempt, bool shortDayNames) {
    if (!attempt || attempt->DefSeconds() == 0)
        return lng_frmDlg_AttEditorNotModified;
    QString when;
    DateTimeToRelativeText(false, shortDayNames, when, attempt->DefBegin());
    return FormatText(lng_frmDlg_AttEditorModified,
                      {when, TZB_Main::SecondsToString(attempt->DefSeconds(), false)});
}
