/*
 * Derives a task's shown values from its fields and attempts: attempt totals and span, seconds
 * within a range or one cached day, the automatic completion time, display texts and check-list
 * counts, and it also takes a new note. The running attempt is looked up through the global
 * TaskStore, which may be null. attemptChanges_, raised by UpdateDataFromAtt, invalidates the day
 * cache that SecondsWithinDay keeps.
 */
#include "core/tasks/Task.h"

#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/text/DateHelpers.h"
#include "core/text/DurationText.h"
#include "lang/Clock.h"
#include "lang/DateWords.h"
#include "lang/LangTexts.h"
#include "lang/RelativeDateText.h"
#include "lang/TextFormat.h"

#include <algorithm>
#include <cstdint>

namespace {

// With no store there is no running attempt, so the totals treat every attempt as finished.
const TZB_Attempt* StoreRunningAttempt() {
    return TaskStore ? TaskStore->ActiveAtt() : nullptr;
}

} // namespace

TZB_Task::TZB_Task()
    : fCategory(QStringLiteral("CTG0")), fClient(QStringLiteral("CLG0")), fTitle(QStringLiteral("-")) {}

TZB_Task::~TZB_Task() = default;

bool TZB_Task::IsRunning() const {
    // Running means the store's active task is this one and it has an active attempt.
    return TaskStore && TaskStore->ActiveTask() == this && TaskStore->ActiveAtt();
}

const TZB_Attempt* TZB_Task::RunningAttempt() const {
    return IsRunning() ? TaskStore->ActiveAtt() : nullptr;
}

void TZB_Task::UpdateDataFromAtt() {
    UpdateDataFromAtt(StoreRunningAttempt());
}

void TZB_Task::UpdateDataFromAtt(const TZB_Attempt* running) {
    // Raising the counter makes the next SecondsWithinDay call recompute.
    ++attemptChanges_;
    const AttemptTotals totals = fAttempts.Totals(running);
    fAttCount = totals.count;
    fAllSec = totals.seconds;
    fLastAtt = DateTime();
    // The span starts at the creation time and only widens: created 10:00 with attempts at 9:00
    // and 12:00 gives begin 9:00, last 12:00 and end 12:00.
    fDT_AttBegin = fDT_Created;
    fDT_AttEnd = fDT_Created;
    if (totals.count > 0) {
        fDT_AttBegin = std::min(fDT_AttBegin, totals.earliestBegin);
        fLastAtt = std::max(fLastAtt, totals.latestBegin);
    }
    // With no attempts fLastAtt stays zero, so the end stays at the creation time.
    if (fLastAtt > fDT_AttEnd && !fLastAtt.IsZero())
        fDT_AttEnd = fLastAtt;
}

std::int64_t TZB_Task::GetTimeBetweenDT(DateTime nDT_Begin, DateTime nDT_End) const {
    std::int64_t total = 0;
    fAttempts.ForEachFacts(
        [&](const AttemptFacts& att) {
            // Both ends are inclusive: an attempt that begins exactly at nDT_End counts.
            if (!att.deleted && att.begin >= nDT_Begin && att.begin <= nDT_End)
                total += att.seconds;
        },
        StoreRunningAttempt());
    return total;
}

std::int64_t TZB_Task::SecondsWithinDay(DateTime dayBegin, DateTime dayEnd) const {
    const TZB_Attempt* running = RunningAttempt();
    DaySeconds& kept = daySeconds_;
    // Starting or stopping an attempt changes `running`, and editing the attempts changes the
    // counter, so either one forces a fresh walk.
    if (!kept.known || kept.dayBegin != dayBegin || kept.dayEnd != dayEnd || kept.running != running ||
        kept.attemptChanges != attemptChanges_)
        kept = {dayBegin, dayEnd, running, attemptChanges_, GetTimeBetweenDT(dayBegin, dayEnd), true};
    return kept.seconds;
}

DateTime TZB_Task::GetDTCompleted() const {
    if (!fAttempts.empty()) {
        // Every attempt counts here, deleted and running ones too: they show when work last happened.
        DateTime latest;
        for (const auto& att : fAttempts)
            latest = std::max(latest, att->dtBegin);
        return TruncToSeconds(latest);
    }
    // With no attempts the creation time is used, and failing that the current time.
    if (!fDT_Created.IsZero())
        return TruncToSeconds(fDT_Created);
    return TruncToSeconds(CurrentClock().Now());
}

void TZB_Task::SetText() {
    // Limits come from outside unchecked (rules, Trello), so the product must not overflow.
    const std::int64_t limitSec = std::min<std::int64_t>(std::int64_t{fTimeLimit} * 60, INT32_MAX);
    fTXT_TimeLimit = fTimeLimit > 0 ? SecondsToString(static_cast<int>(limitSec), false) : QString();

    fTXT_PlanToComplete.clear();
    // A zero plan leaves the text empty.
    if (!fPlanToComplete.IsZero())
        DateTimeToRelativeText(false, NowUseKanban, fTXT_PlanToComplete, fPlanToComplete);

    fTXT_TotalTime = SecondsToString(fAllSec, false);

    switch (fTaskRepeat) {
    case tsk_rp_Weekly: {
        DateTime monday;
        DateTime sunday;
        // The shown period is the week containing the creation date, not the current week.
        WeekRange(fDT_Created, monday, sunday);
        fTXT_Title = fTitle + QStringLiteral(" - ") +
                     FormatText(lib_lng_Date_PeriodFromTo, {monday.Day(), MonthTextWord(monday.Month()),
                                                            sunday.Day(), MonthTextWord(sunday.Month())});
        break;
    }
    case tsk_rp_Monthly:
        fTXT_Title =
            fTitle + QStringLiteral(" - ") +
            FormatText(lib_lng_Date_PeriodMonthYear, {MonthName(fDT_Created.Month()), fDT_Created.Year()});
        break;
    case tsk_rp_None:
    default:
        fTXT_Title = fTitle;
        break;
    }
}

void TZB_Task::ClearCheckLists() {
    fCheckLists.clear();
}

QString TZB_Task::ChkLst_GetString() const {
    // A task without items shows nothing instead of "0/0".
    if (fChkLst_All == 0)
        return QString();
    return QString::number(fChkLst_Completed) + u'/' + QString::number(fChkLst_All);
}

void TZB_Task::ChkLst_UpdateValue(bool IsCompleted, bool IsFullUpdate, bool UpdateText, std::int32_t iValue) {
    // A full update recounts every item; otherwise iValue is added only to the completed count or
    // only to the total.
    if (IsFullUpdate) {
        fChkLst_All = 0;
        fChkLst_Completed = 0;
        for (const auto& list : fCheckLists) {
            for (const auto& item : list->Items) {
                ++fChkLst_All;
                if (item->IsChecked)
                    ++fChkLst_Completed;
            }
        }
    } else if (IsCompleted) {
        fChkLst_Completed += iValue;
    } else {
        fChkLst_All += iValue;
    }
    if (UpdateText && TaskStore)
        emit TaskStore->UpdateTasksLBItemValues(this, false);
}

void TZB_Task::SetRichView(const QByteArray& nMem, const QString& nNewDesk) {
    // The task and its note are both marked for saving; an empty stream clears fHaveMemo.
    fNeedToSave = true;
    if (TaskStore)
        TaskStore->MarkForSaving();
    fNeedToSaveMemo = true;
    fDescription = nNewDesk;
    fMS_Memo = nMem;
    fHaveMemo = !fMS_Memo.isEmpty();
}
