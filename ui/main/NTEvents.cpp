/*
 * Implements the handlers that join the task store, the scheduler, the version checker and the
 * notifier to the main window. The midnight day change runs in two halves. NT_DayRestart(true)
 * comes from a one-shot scheduler element; it stops and holds the running task, trims its attempt
 * and starts the single-shot pause. When the pause ends, DayRestartContinue reschedules, refreshes
 * the day values, rebuilds the task texts and repeats, and may restart the held task. Update
 * notices carry a link whose action comes back through a QPointer guard, so a click after the
 * handler is destroyed does nothing. Calls to the window are skipped while none is set.
 */
#include "ui/main/NTEvents.h"

#include "core/schedule/Crone.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/store/Notifier.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskFilter.h"
#include "core/update/UpdateSeam.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/logic/main/DayChange.h"
#include "ui/logic/main/MainWindowEvents.h"
#include "ui/logic/main/UpdateNotices.h"
#include "ui/logic/trello/TrelloNotice.h"

#include <QPointer>

#include <algorithm>
#include <limits>

TQVL_NTEvents* NTEvents = nullptr;

// The pause fires once per day change and runs the second half. While it is running,
// DayChangePending reports true.
TQVL_NTEvents::TQVL_NTEvents(QObject* parent) : QObject(parent) {
    dayChangePause_.setSingleShot(true);
    connect(&dayChangePause_, &QTimer::timeout, this, &TQVL_NTEvents::DayRestartContinue);
}

// Removes this sender's pending scheduler element. The global is cleared only when it points here,
// so destroying a second instance leaves the live one in place.
TQVL_NTEvents::~TQVL_NTEvents() {
    if (Crone)
        Crone->RemoveCronesOfSender(DayChangeSender());
    if (NTEvents == this)
        NTEvents = nullptr;
}

// Any previous instance is freed first, so at most one global exists. The new one has no parent,
// so FreeGlobal or the next CreateGlobal deletes it.
TQVL_NTEvents* TQVL_NTEvents::CreateGlobal() {
    FreeGlobal();
    NTEvents = new TQVL_NTEvents();
    return NTEvents;
}

void TQVL_NTEvents::FreeGlobal() {
    delete NTEvents;
    NTEvents = nullptr;
}

QString TQVL_NTEvents::DayChangeSender() {
    return QStringLiteral("DayChange");
}

// --- the day ---

void TQVL_NTEvents::NT_DayRestart(bool atMidnight) {
    // The start-up path schedules the next change and refreshes, without touching the running
    // task.
    if (!atMidnight) {
        ScheduleNextDayChange();
        RefreshDayValues();
        return;
    }
    // One change per night, however the scheduler is poked meanwhile.
    if (DayChangePending())
        return;

    // The task and its attempt are read before the stop, because the stop may drop the attempt.
    // Whether the attempt survived is tested below by comparing pointers only.
    if (TaskStore && TaskStore->fActiveTask) {
        TZB_Task* task = TaskStore->fActiveTask;
        TZB_Attempt* attempt = TaskStore->fActiveAtt;
        TaskStore->StopActiveTask(false);
        // Held after the stop, so that the change's own stop does not let it go.
        TaskStore->HoldOverDayChange(*task);
        // A kept attempt is still held by its task; a dropped one is gone and only compared.
        const bool kept = std::any_of(task->fAttempts.begin(), task->fAttempts.end(),
                                      [attempt](const auto& held) { return held.get() == attempt; });
        if (kept) {
            // The attempt is only ever shortened. If SecondsWithinItsDay returns fewer seconds
            // than recorded, the attempt takes the smaller count and the task is marked modified.
            // An equal or larger value leaves it untouched.
            const std::int32_t within = SecondsWithinItsDay(attempt->dtBegin, attempt->iAllSec);
            if (within < attempt->iAllSec) {
                attempt->iAllSec = within;
                TaskStore->ModifiedTask(task, CurrentClock().Now());
            }
        }
    }
    // The rest waits until the new day has begun, without blocking the program.
    dayChangePause_.start(std::max(0, dayChangeDelayMs_));
}

// Stopping the timer matters when a test calls this directly. Otherwise the still-running pause
// would fire a second continuation, and DayChangePending would stay true.
void TQVL_NTEvents::DayRestartContinue() {
    dayChangePause_.stop();
    ScheduleNextDayChange();
    RefreshDayValues();
    if (TaskStore) {
        TaskStore->RebuildTasksText();
        TaskStore->CheckTasksForRepeat();
        // Not a task that was deleted, stopped, completed or replaced by another one meanwhile.
        TZB_Task* task = TaskStore->TakeTaskHeldOverDayChange();
        // The held task restarts only if one is handed back and the program is not closing.
        if (task && !AppClosing)
            TaskStore->StartTask(task);
    }
    // The day change is also where the periodic version check gets its chance.
    NT_AutoUpdateCheck();
}

// If there is no scheduler, nothing is scheduled, and no midnight change will come.
void TQVL_NTEvents::ScheduleNextDayChange() {
    if (!Crone)
        return;
    // Exactly one day-change element at any time.
    Crone->RemoveCronesOfSender(DayChangeSender());
    // If the handler is destroyed before the element fires, the guarded callback does nothing.
    const QPointer<TQVL_NTEvents> self(this);
    NewOnceCrone(
        *Crone, NextDayChangeDue(CurrentClock().Now()),
        [self](const QString&) {
            if (self)
                self->NT_DayRestart(true);
        },
        DayChangeSender());
}

void TQVL_NTEvents::RefreshDayValues() {
    const DateTime now = CurrentClock().Now();
    // The plan filters' end dates are recomputed from now, so the week and month views follow the
    // new day.
    if (FilterPlanWeek)
        FilterPlanWeek->PlanToEnd = PlanWeekEnd(now);
    if (FilterPlanMonth)
        FilterPlanMonth->PlanToEnd = PlanMonthEnd(now);
    if (window_)
        window_->RefreshRunningState();
    NT_UpdateTimeToday();
    if (window_)
        window_->RefreshActiveTaskTime();
}

void TQVL_NTEvents::NT_AutoUpdateCheck() {
    const DateTime now = CurrentClock().Now();
    // The last-check time is stamped and a settings save queued only when a check actually
    // started. The beta setting takes part in the due test.
    if (!checker_ || !checker_->IsSetUp() || !AutoUpdateCheckDue(st_LastUpdateCheck, now, st_AppBetaCheck))
        return;
    checker_->CheckForUpdate(true);
    st_LastUpdateCheck = now;
    QueueSettingsSave(ssMain);
}

void TQVL_NTEvents::StartUpUpdateCheck() {
    const DateTime now = CurrentClock().Now();
    // This shares NT_AutoUpdateCheck's flow, but its due test takes no beta setting.
    if (!checker_ || !checker_->IsSetUp() || !StartUpUpdateCheckDue(st_LastUpdateCheck, now))
        return;
    checker_->CheckForUpdate(true);
    st_LastUpdateCheck = now;
    QueueSettingsSave(ssMain);
}

void TQVL_NTEvents::NT_UpdateTimeToday() {
    if (!TaskStore)
        return;
    TaskStore->UpdateTimeToday();
    // The running attempt's seconds are added to the stored total. For example, 3600 stored plus
    // 120 running shows as 3720 seconds, formatted by SecondsToString.
    std::int64_t total = TaskStore->fTimeToday;
    if (TaskStore->fActiveTask)
        total += TaskStore->GetActiveAttSec();
    if (window_)
        window_->ShowTimeToday(TZB_Main::SecondsToString(total, false));
}

// --- idleness ---

void TQVL_NTEvents::NT_TaskIdle() {
    if (window_)
        window_->OpenIdlePage();
}

void TQVL_NTEvents::NT_TaskAutoStop() {
    if (!TaskStore)
        return;
    // The task is read before the stop so the window can be told which one changed. StopActiveTask
    // runs even with no active task, but then no window call follows.
    TZB_Task* task = TaskStore->fActiveTask;
    TaskStore->StopActiveTask(true);
    if (task && window_)
        window_->TaskModified(task);
}

// --- versions ---

void TQVL_NTEvents::NT_ManualUpdateCheck() {
    // Unlike the automatic checks, this skips IsSetUp and the due test, and passes false to
    // CheckForUpdate.
    if (!checker_)
        return;
    checker_->CheckForUpdate(false);
    st_LastUpdateCheck = CurrentClock().Now();
    QueueSettingsSave(ssMain);
}

void TQVL_NTEvents::NT_UpdateCheck() {
    if (checker_)
        ShowUpdateNotice(CheckFinishedNotice(*checker_, st_AppBetaCheck));
}

void TQVL_NTEvents::NT_UpdateDown(UpdateItemSeam* item) {
    // Only the checker's own current items are downloaded or installed.
    if (IsCheckerItem(item))
        item->Download();
}

void TQVL_NTEvents::NT_UpdateDownComplete(UpdateItemSeam* item) {
    if (item)
        ShowUpdateNotice(DownloadFinishedNotice(*item));
}

void TQVL_NTEvents::NT_UpdateInstall(UpdateItemSeam* item) {
    if (IsCheckerItem(item) && window_)
        window_->InstallUpdate(item->SaveTo());
}

bool TQVL_NTEvents::IsCheckerItem(const UpdateItemSeam* item) const {
    // A link may be clicked long after its notice opened: only the checker's own items count.
    return item && checker_ && (item == checker_->ItemApp() || item == checker_->ItemBeta());
}

void TQVL_NTEvents::ShowUpdateNotice(const UpdateNotice& notice) {
    // A notice without an action goes straight to the notifier. A notice with a link needs the
    // window, and is dropped when there is none.
    if (notice.action == UpdateLinkAction::None) {
        CurrentNotifier().New_Simple(lib_lng_Update_Title, notice.text, NoticeIconUpdate);
        return;
    }
    if (!window_)
        return;
    const QPointer<TQVL_NTEvents> self(this);
    // The action and item are copied into the callback, so the notice object need not outlive the
    // call.
    const UpdateLinkAction action = notice.action;
    UpdateItemSeam* item = notice.item;
    window_->ShowLinkNotice(lib_lng_Update_Title, notice.text, notice.linkText, NoticeIconUpdate,
                            notice.linkIcon, [self, action, item] {
                                if (!self)
                                    return;
                                switch (action) {
                                case UpdateLinkAction::RetryCheck:
                                    self->NT_ManualUpdateCheck();
                                    break;
                                case UpdateLinkAction::Download:
                                    self->NT_UpdateDown(item);
                                    break;
                                case UpdateLinkAction::Install:
                                    self->NT_UpdateInstall(item);
                                    break;
                                case UpdateLinkAction::None:
                                    break;
                                }
                            });
}

// --- Trello ---

void TQVL_NTEvents::NT_TrelloNotify(const TrelloJobResult* job) {
    if (!job)
        return;
    // The notice's title, text and icon depend only on the job's error.
    const TrelloNotice notice = TrelloNoticeFor(job->pError);
    CurrentNotifier().New_Simple(notice.title, notice.text, notice.icon);
}

// --- window ---

void TQVL_NTEvents::NT_RestoreForm() {
    if (window_)
        window_->BringToFront();
}

void TQVL_NTEvents::NT_RunLastTask() {
    if (!TaskStore)
        return;
    // fLastActiveTask is a UID. A task removed since then yields null, and nothing starts.
    if (TZB_Task* task = TaskStore->GetTaskByUID(TaskStore->fLastActiveTask))
        TaskStore->StartTask(task);
}

void TQVL_NTEvents::NT_ServerNotify() {
    if (window_)
        window_->RefreshActiveTaskHeader();
}
