#include "core/store/TaskStore.h"

#include "core/log/Log.h"
#include "core/schedule/Crone.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/FinishedAttemptPlace.h"
#include "core/store/IdleSource.h"
#include "core/store/Notifier.h"
#include "core/tasks/TaskRepetition.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"
#include "core/text/DateStamp.h"
#include "core/text/DurationText.h"
#include "core/trello/TrelloAddress.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"

#include <QChar>

#include <algorithm>
#include <cstdlib>
#include <limits>

TZB_Main* TaskStore = nullptr;

namespace {

constexpr int SaveIntervalMs = 120000;
constexpr int TickFirstMinuteMs = 1000;
constexpr int TickLaterMs = 20000;
// The running attempt goes to the early save this often, in the first minute as later: a crash
// loses no more of a run, and the first minute's ticks are not a write each.
constexpr std::int32_t RunSaveSeconds = TickLaterMs / 1000;
constexpr int IdleIntervalMs = 20000;
// The tick slows down once the attempt is past its first minute.
constexpr std::int32_t FastTickSeconds = 60;
// The idle event is not repeated sooner than this while the user stays away.
constexpr std::int64_t IdleRepeatMs = 75000;
// A wall clock set by more than this during a run is logged; time servers slew smaller errors.
constexpr std::int64_t LoggedClockStepMs = 60 * 1000;
// The wall clock and the monotonic clock are read a moment apart; beyond that the wall clock was set.
constexpr std::int64_t ClockSetToleranceMs = 2 * 1000;
constexpr int StartIcon = 6;
constexpr int StopIcon = 7;

const QString BlankClientUid = QStringLiteral("CLG0");
const QString BlankCategoryUid = QStringLiteral("CTG0");

const QChar CR(13);

bool HasAttemptBegunWithin(const TZB_Task& task, DateTime begin, DateTime end) {
    bool found = false;
    task.fAttempts.ForEachFacts([&](const AttemptFacts& att) {
        found = found || (!att.deleted && att.begin >= begin && att.begin <= end);
    });
    return found;
}

// Gives a finished attempt its place: it keeps the length measured on the monotonic clock where
// the wall clock put its begin, unless a clock set, or an hour repeated at a daylight-saving
// fall-back, would then let it end after now (the attempt editor refuses an attempt in the future)
// or overlap another attempt of its task (reports would count that time twice). It then stands
// beside the task's other attempts; the move is logged, and the user is told when other attempts
// held the run's time.
void EndAttemptByNow(const TZB_Task& task, TZB_Attempt& attempt, std::int32_t measuredSec,
                     bool wallClockSet) {
    const DateTime now = TruncToSeconds(CurrentClock().Now());
    const DateTime wallBegin = attempt.dtBegin;
    const FinishedAttemptPlace place =
        PlaceFinishedAttempt(task.fAttempts, attempt, wallBegin, measuredSec, now, wallClockSet);
    attempt.dtBegin = place.begin;
    attempt.iAllSec = place.seconds;
    LogAttemptPlace(task.fUID, wallBegin, measuredSec, place, now);
    TellAttemptPlace(task.fTXT_Title, measuredSec, place);
}

std::int64_t WallAheadOfMonotonicMs() {
    const Clock& clock = CurrentClock();
    return clock.NowUtcMs() - clock.MonotonicMs();
}

} // namespace

TZB_Main::TZB_Main(QObject* parent) : TZB_Main(DatabaseWriter::WriteSnapshot, parent) {}

TZB_Main::TZB_Main(DatabaseWriter::WriteFunction writeDatabase, QObject* parent)
    : QObject(parent), writer_(std::move(writeDatabase)) {
    writer_.SetJournalNote([](const QString& why) {
        LogIt(QStringLiteral("DB Journal"), why + QStringLiteral("; the whole file is written instead"));
    });
    CreateBlankCategories();
    // Renewal goes through the program's one store, whichever store installed it.
    InstallTaskRepetition();

    fTimer_SaveAllTasks.setInterval(SaveIntervalMs);
    connect(&fTimer_SaveAllTasks, &QTimer::timeout, this, &TZB_Main::SaveAllTasksTimer);
    fTimer_SaveAllTasks.start();

    fTimer_SaveSoon.setSingleShot(true);
    fTimer_SaveSoon.setInterval(SaveSoonMs);
    connect(&fTimer_SaveSoon, &QTimer::timeout, this, &TZB_Main::SaveSoonTimer);

    fTimer_ActiveTask.setInterval(TickLaterMs);
    connect(&fTimer_ActiveTask, &QTimer::timeout, this, &TZB_Main::ActiveTaskTimer);

    fTimer_Idle.setInterval(IdleIntervalMs);
    connect(&fTimer_Idle, &QTimer::timeout, this, &TZB_Main::IdleTimer);
}

TZB_Main::~TZB_Main() {
    DisableAllTimers();
    // The last change reaches the disk, and a failure is logged, while the store is whole.
    WaitForDatabaseWrites();
    // Tasks may ask the store about themselves while they go, so the store stays consistent.
    fActiveAtt = nullptr;
    fActiveTask = nullptr;
    uidIndex_.clear();
    fItems.clear();
    if (TaskStore == this)
        TaskStore = nullptr;
}

void TZB_Main::SaveAllTasksTimer() {
    SaveAllTasks();
}

void TZB_Main::SaveSoonTimer() {
    // After a reset or a restore nothing of this run may reach the files.
    if (!NoSaveOnClose)
        SaveChangesSoon();
}

void TZB_Main::MarkForSaving() {
    fNeedSaveTasks = true;
    if (fTimer_SaveAllTasks.isActive() && !fTimer_SaveSoon.isActive())
        fTimer_SaveSoon.start();
}

void TZB_Main::DisableAllTimers() {
    fTimer_SaveAllTasks.stop();
    fTimer_SaveSoon.stop();
    fTimer_ActiveTask.stop();
    fTimer_Idle.stop();
}

void TZB_Main::SetIdleSource(IdleSource* source) {
    idleSource_ = source;
}

// --- lookups and bookkeeping ---

void TZB_Main::RebuildUidIndexIfStale() const {
    if (!uidIndexStale_ && uidIndexTaskCount_ == fItems.size())
        return;
    uidIndex_.clear();
    uidIndex_.reserve(static_cast<qsizetype>(fItems.size()));
    // Later tasks overwrite earlier ones: a duplicated identifier finds the last task.
    for (const auto& task : fItems)
        uidIndex_.insert(task->fUID, task.get());
    uidIndexTaskCount_ = fItems.size();
    uidIndexStale_ = false;
}

TZB_Task* TZB_Main::GetTaskByUID(const QString& nUID) const {
    if (nUID.trimmed().isEmpty())
        return nullptr;
    RebuildUidIndexIfStale();
    TZB_Task* found = uidIndex_.value(nUID, nullptr);
    if (found && found->fUID != nUID) {
        // An identifier changed without telling the index.
        uidIndexStale_ = true;
        RebuildUidIndexIfStale();
        found = uidIndex_.value(nUID, nullptr);
    }
    return found;
}

TZB_Task* TZB_Main::GetTaskByTrelloLink(const QString& nLink) const {
    if (nLink.isEmpty())
        return nullptr;
    const qsizetype length = TrelloCardAddressPrefix.size() + nLink.size();
    for (const auto& task : fItems) {
        const QString& link = task->fLink;
        if (link.size() == length && link.startsWith(TrelloCardAddressPrefix) &&
            QStringView(link).sliced(TrelloCardAddressPrefix.size()) == nLink)
            return task.get();
    }
    return nullptr;
}

void TZB_Main::GetTasksFromDates(DateTime nDTBegin, DateTime nDTEnd, QList<TZB_Task*>& nList) const {
    for (const auto& task : fItems)
        if (HasAttemptBegunWithin(*task, nDTBegin, nDTEnd))
            nList.append(task.get());
}

void TZB_Main::GetTasksWithAttFromDates(DateTime nDTBegin, DateTime nDTEnd, QList<TZB_Task*>& nList) const {
    for (const auto& task : fItems)
        if (task->fAttCount != 0 && task->fAllSec != 0 && HasAttemptBegunWithin(*task, nDTBegin, nDTEnd))
            nList.append(task.get());
}

void TZB_Main::GetFullPeriod(DateTime& nBeg, DateTime& nEnd) const {
    nBeg = CurrentClock().Now();
    nEnd = nBeg;
    for (const auto& task : fItems) {
        if (!task->fDT_AttBegin.IsZero() && task->fDT_AttBegin < nBeg)
            nBeg = task->fDT_AttBegin;
        if (task->fDT_AttEnd > nEnd)
            nEnd = task->fDT_AttEnd;
    }
    nBeg = StartOfDayTime(nBeg);
    nEnd = EndOfDayTime(nEnd);
}

std::int32_t TZB_Main::GetActiveAttSec() const {
    return fActiveAtt ? fActiveAtt->iAllSec : 0;
}

std::int32_t TZB_Main::RunningSeconds() const {
    const std::int64_t seconds =
        (CurrentClock().MonotonicMs() - activeAttBeginMonoMs_) / DateTime::MsPerSecond;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(seconds, 0, std::numeric_limits<std::int32_t>::max()));
}

bool TZB_Main::WallClockSetDuringRun() const {
    return wallClockSetInRun_ ||
           std::abs(WallAheadOfMonotonicMs() - runStartWallAheadMs_) > ClockSetToleranceMs;
}

void TZB_Main::NoteClockStep() {
    if (!fActiveTask)
        return;
    wallClockSetInRun_ = WallClockSetDuringRun();
    const std::int64_t wallAheadMs = WallAheadOfMonotonicMs();
    const std::int64_t stepMs = wallAheadMs - wallAheadMs_;
    if (std::abs(stepMs) <= LoggedClockStepMs)
        return;
    wallAheadMs_ = wallAheadMs;
    LogIt(QStringLiteral("Clock step"),
          QStringLiteral("the wall clock moved %1 s %2 during the run of task %3; the attempt keeps the time "
                         "that passed")
              .arg(std::abs(stepMs) / DateTime::MsPerSecond)
              .arg(stepMs > 0 ? QStringLiteral("forward") : QStringLiteral("back"))
              .arg(fActiveTask->fUID));
}

void TZB_Main::UpdateActiveTaskTime() {
    if (!fActiveTask || !fActiveAtt)
        return;
    fActiveAtt->iAllSec = RunningSeconds();
    fActiveTask->fNeedToSave = true;
}

void TZB_Main::ModifiedTask(TZB_Task* nTask, DateTime /*nDT*/) {
    if (!nTask)
        return;
    nTask->fNeedToSave = true;
    MarkForSaving();
    nTask->UpdateDataFromAtt();
    nTask->SetText();
    emit UpdateTasksLBItemValues(nTask, false);
    emit NT_OnUpdateTodayTime();
    emit NT_OnUpdateCurrentTaskTime();
}

void TZB_Main::RebuildTasksText() {
    for (const auto& task : fItems) {
        task->SetText();
        emit UpdateTasksLBItemValues(task.get(), false);
    }
}

void TZB_Main::UpdateLanguage() {
    for (TZB_Category* blank : {fBlankCategoryFolder, fBlankCategory, fBlankClientFolder, fBlankClient})
        blank->fTitle = lib_lng_Global_Default;
    RebuildTasksText();
}

void TZB_Main::UpdateTimeToday() {
    const DateTime now = CurrentClock().Now();
    const DateTime dayBegin = StartOfDayTime(now);
    const DateTime dayEnd = EndOfDayTime(now);
    std::int64_t total = 0;
    for (const auto& task : fItems)
        total += task->SecondsWithinDay(dayBegin, dayEnd);
    fTimeToday = total;
}

QString TZB_Main::SecondsToString(std::int64_t nValue, bool bOnlyNumbers) {
    return ::SecondsToString(nValue, bOnlyNumbers);
}

// --- stopwatch ---

void TZB_Main::StartTask(TZB_Task* nTask) {
    if (!nTask || nTask->fCompleted)
        return;
    heldOverDayChange_.clear();
    if (fActiveTask)
        StopActiveTask(false);

    fLastIdleDialog = DateTime();
    lastIdleDialogMonoMs_ = 0;
    fLastActiveTask = nTask->fUID;
    fActiveTask = nTask;
    // A limit already exceeded at the start gives no new limit event.
    if (nTask->fTimeLimit > 0)
        fShowActiveTaskLimit = static_cast<std::int64_t>(nTask->fTimeLimit) * 60 < nTask->fAllSec;

    // The stored begin is local wall-clock time in whole seconds; the running length is
    // measured from the same moment on the monotonic clock, so neither a daylight-saving switch
    // nor a clock set by hand or by a time server changes it.
    const Clock& clock = CurrentClock();
    const DateTime now = clock.Now();
    const DateTime begin = TruncToSeconds(now);
    activeAttBeginMonoMs_ = clock.MonotonicMs() - (now.Ms() - begin.Ms());
    wallAheadMs_ = WallAheadOfMonotonicMs();
    runStartWallAheadMs_ = wallAheadMs_;
    wallClockSetInRun_ = false;
    runSavedSeconds_ = 0;
    auto attempt = std::make_unique<TZB_Attempt>();
    attempt->dtBegin = begin;
    fActiveAtt = attempt.get();
    nTask->fAttempts.push_back(std::move(attempt));

    emit UpdateTasksLBItemValues(nTask, false);
    emit NT_OnUpdateCurrentTaskTime();

    fTimer_ActiveTask.start(TickFirstMinuteMs);
    emit NT_OnStartStopTask();
    fTimer_Idle.start();

    if (st_ntf_OnStart)
        CurrentNotifier().New_Simple(lng_frmNotify_StartTitle,
                                     nTask->fTXT_Title + CR + CR + lng_frmNotify_StartText, StartIcon);
}

void TZB_Main::StopActiveTask(bool bRemoveInactive) {
    heldOverDayChange_.clear();
    fTimer_ActiveTask.stop();
    fTimer_Idle.stop();
    if (!fActiveTask || !fActiveAtt)
        return;
    TZB_Task* task = fActiveTask;
    TZB_Attempt* attempt = fActiveAtt;

    NoteClockStep();
    const std::int32_t measuredSec = RunningSeconds();
    EndAttemptByNow(*task, *attempt, measuredSec, WallClockSetDuringRun());
    // The idle minutes and the minute of the countdown.
    const std::int32_t idleCut = bRemoveInactive ? st_IdleTaskTime * 60 + 60 : 0;
    if (bRemoveInactive) {
        // Cut from the end; keep what it was for "I was working".
        const std::int32_t seconds = attempt->iAllSec;
        attempt->SetDefSeconds(seconds);
        attempt->SetDefBegin(attempt->dtBegin);
        attempt->SetModifiedAt(TruncToSeconds(CurrentClock().Now()));
        attempt->iAllSec = seconds - idleCut;
    }

    const auto stands = [this](std::int32_t seconds) {
        return seconds > st_MinTaskTime * 60 && seconds >= ShortestKeptAttemptSeconds;
    };
    const bool kept = stands(attempt->iAllSec);
    if (bRemoveInactive) {
        // A clock step may have left less of the run than the cut takes, though what was measured
        // outlasts the cut: the erased attempt waits for "I was working", which gives a run the
        // time the step left it as it gives a run without a step.
        fIdleCutErased.reset();
        if (!kept && stands(measuredSec - idleCut)) {
            fIdleCutErased = ErasedRun{task->fUID, *attempt};
            fIdleCutErased->attempt.iAllSec = std::max(attempt->iAllSec, 0);
        }
    }
    const std::int32_t keptSeconds = kept ? attempt->iAllSec : 0;
    // Kept or dropped, the run the saves wrote while it ran has changed.
    task->fNeedToSave = true;
    MarkForSaving();
    if (kept) {
        if (task->fClient.isEmpty())
            task->fClient = BlankClientUid;
        if (task->fCategory.isEmpty())
            task->fCategory = BlankCategoryUid;
    } else {
        auto& attempts = task->fAttempts;
        attempts.erase(std::remove_if(attempts.begin(), attempts.end(),
                                      [attempt](const auto& att) { return att.get() == attempt; }),
                       attempts.end());
    }

    // No longer running before the totals are taken: the task's totals leave the running
    // attempt out, and this one has just finished.
    fActiveAtt = nullptr;
    fActiveTask = nullptr;

    const QString attemptText = FormatText(lng_frmNotify_StopText2, {SecondsToString(keptSeconds, false)});
    task->UpdateDataFromAtt();
    if (st_ntf_OnStop)
        CurrentNotifier().New_Simple(
            lng_frmNotify_StopTitle,
            lng_frmNotify_StopText1 + CR + CR + attemptText + CR +
                FormatText(lng_frmNotify_StopText3, {SecondsToString(task->fAllSec, false)}),
            StopIcon);

    task->SetText();
    emit UpdateTasksLBItemValues(task, false);

    // A dropped run too: the total on the screen still counts it as running.
    emit NT_OnUpdateTodayTime();
    emit NT_OnUpdateCurrentTaskTime();
    emit NT_OnStartStopTask();

    QueueSettingsSave(ssLastTask);
    UpdateTimeToday();
}

void TZB_Main::ActiveTaskTimer() {
    if (!fActiveTask || !fActiveAtt)
        return;
    TZB_Task* task = fActiveTask;
    if (task->fCompleted) {
        StopActiveTask(false);
        return;
    }

    NoteClockStep();
    fActiveAtt->iAllSec = RunningSeconds();
    if (fTimer_ActiveTask.interval() == TickFirstMinuteMs && fActiveAtt->iAllSec > FastTickSeconds)
        fTimer_ActiveTask.setInterval(TickLaterMs);

    // Re-applying the values below recomputes the limit mark, so the crossing is judged by the
    // mark the tick found.
    const bool limitWasOver = task->fLimitIsOver;
    const bool slowTick = fTimer_ActiveTask.interval() == TickLaterMs;
    if (slowTick) {
        if (const std::unique_ptr<TZB_TaskSettings> values = task->GetSettings())
            task->ApplySettings(*values, true);
        if (fActiveTask != task || !fActiveAtt)
            return; // the change request stopped the task
    }
    // The early save appends the attempt's column to the journal a second later, a small write;
    // the whole file keeps the two-minute timer's rhythm.
    if (slowTick || fActiveAtt->iAllSec >= runSavedSeconds_ + RunSaveSeconds) {
        runSavedSeconds_ = fActiveAtt->iAllSec;
        task->fNeedToSave = true;
        MarkForSaving();
    }

    if (task->fTimeLimit > 0 && !limitWasOver &&
        static_cast<std::int64_t>(task->fAllSec) + fActiveAtt->iAllSec >
            static_cast<std::int64_t>(task->fTimeLimit) * 60) {
        task->fLimitIsOver = true;
        if (!fShowActiveTaskLimit) {
            fShowActiveTaskLimit = true;
            emit NT_OnTaskLimit(task);
        }
    }

    emit NT_OnUpdateCurrentTaskTime();
    emit NT_OnUpdateTodayTime();
    // Last: a day change it sets off stops this very run.
    if (Crone)
        Crone->FollowClockStep();
}

void TZB_Main::IdleTimer() {
    if (st_IdleTaskTime == 0 || !fActiveTask || !fActiveAtt || fActiveTask->fDontStopOnIdle)
        return;

    // An unknown idle time never counts as idle: a wrong guess would cut a working user's time.
    const std::optional<std::int64_t> idleMs = idleSource_ ? idleSource_->IdleMs() : std::nullopt;
    if (!idleMs) {
        if (!idleOffLogged_) {
            idleOffLogged_ = true;
            LogIt(QStringLiteral("Idle detection off: no idle source"));
        }
        return;
    }

    const std::int64_t idleMinutes = *idleMs / DateTime::MsPerMinute;
    if (idleMinutes < st_IdleTaskTime)
        return;

    const std::int64_t nowMs = CurrentClock().MonotonicMs();
    if (!fLastIdleDialog.IsZero() && nowMs - lastIdleDialogMonoMs_ <= IdleRepeatMs)
        return;

    fLastIdleDialog = CurrentClock().Now();
    lastIdleDialogMonoMs_ = nowMs;
    emit NT_OnTaskIdle();
}
