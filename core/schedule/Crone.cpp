/*
 * Runs timed actions from one single-shot QTimer. NewCrone builds an element, and Start fixes its
 * due time and check pace. ArmTimer sets the timer for the earliest planned check of any waiting
 * element, capped at five minutes. TimerTick re-paces elements that are still early and hands
 * those past due to DoAction, which runs the callback and then erases, restarts or idles the
 * element. Elements are held by shared_ptr and each tick works on a copied list, so actions may
 * add or remove elements or even delete the scheduler.
 */
#include "core/schedule/Crone.h"

#include "core/text/DateHelpers.h"
#include "core/text/UniqueId.h"
#include "lang/Clock.h"

#include <QPointer>

#include <algorithm>
#include <cstdlib>
#include <utility>

// The destructor resets it to null only when it names the scheduler being destroyed.
TQVL_Crone* Crone = nullptr;

namespace {

// Used when a setting's minute interval lies outside 1 to 999.
constexpr std::int32_t DefaultMinuteInterval = 5;
// The paces AdjustInterval picks for whole minutes left: 0 or fewer, 1 to 2, 3 to 10, more than
// 10. FarIntervalMs also caps ArmTimer's wait.
constexpr int LastIntervalMs = 1000;
constexpr int NearIntervalMs = 30000;
constexpr int CloseIntervalMs = 60000;
constexpr int FarIntervalMs = 300000;
// Wall and elapsed time drift apart by far less than this between checks, unless the clock is set.
constexpr std::int64_t ClockStepMs = 2000;

} // namespace

void TQVL_CroneElement::Start() {
    // A disabled element never becomes active, so no check or action reaches it.
    if (!fEnabled || fActive)
        return;
    const DateTime now = CurrentClock().Now();
    switch (fType) {
    case ctOnce:
        fDT_Action = fctOnce_DT;
        break;
    case ctMinute:
        fDT_Action = now.AddMinutes(fctMin_Interval);
        break;
    case ctDay: {
        // The next moment of the day at ctOnce_DT's time that still lies ahead.
        DateTime due = now.StartOfDay().AddMs(fctOnce_DT.TimeOfDayMs());
        // At 14:00 with a 09:30 time of day, today's 09:30 has passed, so the element is due
        // tomorrow at 09:30.
        if (due <= now)
            due = due.AddDays(1);
        fDT_Action = due;
        break;
    }
    }
    // A restart must re-pace even when the last wait ended locked at one second.
    fDontCheckInterval = false;
    AdjustInterval();
    fActive = true;
    PlanNextCheck();
}

void TQVL_CroneElement::AdjustInterval() {
    if (fDontCheckInterval)
        return;
    // Signed whole minutes: a due time already behind gets the one-second pace at once instead of
    // waiting minutes for a moment that has passed.
    const std::int64_t minutes = (fDT_Action.Ms() - CurrentClock().Now().Ms()) / DateTime::MsPerMinute;
    // Division truncates toward zero. 7 min 30 s ahead gives 7 and a 60 s pace, and 90 s ahead
    // gives 1 and a 30 s pace. 40 s ahead or behind gives 0 and the locked one-second pace.
    if (minutes <= 0) {
        fIntervalMs = LastIntervalMs;
        fDontCheckInterval = true;
    } else if (minutes <= 2) {
        fIntervalMs = NearIntervalMs;
    } else if (minutes <= 10) {
        fIntervalMs = CloseIntervalMs;
    } else {
        fIntervalMs = FarIntervalMs;
    }
}

void TQVL_CroneElement::PlanNextCheck() {
    fNextCheckUtcMs = CurrentClock().NowUtcMs() + fIntervalMs;
}

// With a 60 s pace and a check planned for T+60 s, setting the clock back ten minutes leaves 660 s
// to wait, which is over one pace, so the check runs now.
bool TQVL_CroneElement::CheckIsDue(std::int64_t nowUtcMs) const {
    // A check further away than one interval means the clock was set back: check now rather than
    // wait out the jump.
    return nowUtcMs >= fNextCheckUtcMs || fNextCheckUtcMs - nowUtcMs > fIntervalMs;
}

TQVL_Crone::TQVL_Crone(QObject* parent) : QObject(parent), fWallAheadMs(WallAheadMs()) {
    // Single-shot: ArmTimer restarts it after each tick and each change to the list.
    fTimer.setSingleShot(true);
    connect(&fTimer, &QTimer::timeout, this, &TQVL_Crone::TimerTick);
}

TQVL_Crone::~TQVL_Crone() {
    fTimer.stop();
    for (const auto& element : fItems)
        element->fRemoved = true;
    fItems.clear();
    if (Crone == this)
        Crone = nullptr;
}

TQVL_CroneElement* TQVL_Crone::NewCrone(const TQVL_CroneSettings& nSettings) {
    auto element = std::make_shared<TQVL_CroneElement>();
    element->fUID = nSettings.UID;
    // Retries until the generated identifier matches no element. A non-empty UID from the caller
    // is kept as given.
    while (element->fUID.isEmpty()) {
        element->fUID = MakeUniqueID(IdKindSchedulerElement);
        if (GetCroneByUID(element->fUID))
            element->fUID.clear();
    }
    element->fType = nSettings.WhatType;
    element->fSystem = nSettings.IsSystem;
    element->fEnabled = nSettings.Enabled;
    element->fctMin_Interval = nSettings.ctMin_Interval;
    if (element->fctMin_Interval < 1 || element->fctMin_Interval > 999)
        element->fctMin_Interval = DefaultMinuteInterval;
    element->fctOnce_DT = nSettings.ctOnce_DT;
    element->fRemoveAfterAction = nSettings.RemoveAfterAction;
    element->fSenderID = nSettings.SenderID;
    element->fNT_Action = nSettings.NT_Action;

    // Pushed before Start and ArmTimer so the timer sees the new element's check.
    fItems.push_back(element);
    element->Start();
    ArmTimer();
    return element.get();
}

TQVL_CroneElement* TQVL_Crone::GetCroneBySender(const QString& nSender) const {
    const auto found = std::find_if(fItems.begin(), fItems.end(),
                                    [&](const auto& element) { return element->fSenderID == nSender; });
    return found == fItems.end() ? nullptr : found->get();
}

TQVL_CroneElement* TQVL_Crone::GetCroneByUID(const QString& nUID) const {
    const auto found = std::find_if(fItems.begin(), fItems.end(),
                                    [&](const auto& element) { return element->fUID == nUID; });
    return found == fItems.end() ? nullptr : found->get();
}

void TQVL_Crone::RemoveCrone(TQVL_CroneElement* nCrone) {
    if (!nCrone || (nCrone->fNowOnAction && nCrone->fRemoveAfterAction))
        return;
    Erase(nCrone);
    ArmTimer();
}

void TQVL_Crone::RemoveCronesOfSender(const QString& nSender) {
    // Collected first because RemoveCrone erases from fItems while it would be iterated.
    std::vector<TQVL_CroneElement*> ofSender;
    for (const auto& element : fItems)
        if (element->fSenderID == nSender)
            ofSender.push_back(element.get());
    for (TQVL_CroneElement* element : ofSender)
        RemoveCrone(element);
}

void TQVL_Crone::Erase(const TQVL_CroneElement* element) {
    const auto found = std::find_if(fItems.begin(), fItems.end(),
                                    [element](const auto& held) { return held.get() == element; });
    if (found == fItems.end())
        return;
    (*found)->fRemoved = true;
    (*found)->fActive = false;
    fItems.erase(found);
}

std::optional<std::int64_t> TQVL_Crone::NextCheckUtcMs() const {
    std::optional<std::int64_t> earliest;
    for (const auto& element : fItems)
        if (element->fActive && !element->fNowOnAction && (!earliest || element->fNextCheckUtcMs < *earliest))
            earliest = element->fNextCheckUtcMs;
    return earliest;
}

void TQVL_Crone::ArmTimer() {
    const std::optional<std::int64_t> next = NextCheckUtcMs();
    if (!next) {
        fTimer.stop();
        return;
    }
    // An overdue check waits 0 ms; a check 12 minutes away waits 300000 ms, and the next tick
    // rearms the timer.
    const std::int64_t wait = std::clamp<std::int64_t>(*next - CurrentClock().NowUtcMs(), 0, FarIntervalMs);
    fTimer.start(static_cast<int>(wait));
}

std::int64_t TQVL_Crone::WallAheadMs() const {
    const Clock& clock = CurrentClock();
    return clock.NowUtcMs() - clock.MonotonicMs();
}

bool TQVL_Crone::WallClockStepped() const {
    // Setting the clock forward one hour moves the difference by 3600000 ms, far over 2000.
    return std::abs(WallAheadMs() - fWallAheadMs) > ClockStepMs;
}

void TQVL_Crone::FollowClockStep() {
    if (WallClockStepped())
        TimerTick();
}

void TQVL_Crone::TimerTick() {
    const QPointer<TQVL_Crone> alive(this);
    const std::int64_t nowUtcMs = CurrentClock().NowUtcMs();
    const bool stepped = WallClockStepped();
    // Renewed at every tick, so one step triggers one full check.
    fWallAheadMs = WallAheadMs();
    // Actions may add and remove elements, even this scheduler: work on a snapshot.
    std::vector<std::shared_ptr<TQVL_CroneElement>> due;
    for (const auto& element : fItems) {
        if (!element->fActive || element->fNowOnAction)
            continue;
        if (stepped) {
            // The pace chosen for the old time no longer fits: it is chosen again.
            element->fDontCheckInterval = false;
            due.push_back(element);
        } else if (element->CheckIsDue(nowUtcMs)) {
            due.push_back(element);
        }
    }

    for (const auto& element : due) {
        if (!alive)
            return;
        // Skips elements that an earlier action in this tick removed, stopped or started.
        if (element->fRemoved || !element->fActive || element->fNowOnAction)
            continue;
        // A due time equal to now still waits, and the next check is paced for the time left.
        if (CurrentClock().Now() <= element->fDT_Action) {
            element->AdjustInterval();
            element->PlanNextCheck();
        } else {
            DoAction(element);
        }
    }
    if (alive)
        ArmTimer();
}

void TQVL_Crone::DoAction(const std::shared_ptr<TQVL_CroneElement>& element) {
    const QPointer<TQVL_Crone> alive(this);
    // Set before the callback, so NextCheckUtcMs skips the element and RemoveCrone leaves a
    // self-removing one in place.
    element->fNowOnAction = true;
    if (element->fNT_Action)
        element->fNT_Action(element->fSenderID);
    // Cleared before any restart, because Start returns at once for an element still active.
    element->fActive = false;
    if (!alive)
        return;

    if (element->fRemoveAfterAction) {
        Erase(element.get());
        element->fNowOnAction = false;
        return;
    }
    // A ctOnce element stays idle in the list until someone removes it.
    if (element->fType != ctOnce && !element->fRemoved)
        element->Start();
    element->fNowOnAction = false;
}

DateTime NextDayChangeDue(DateTime now) {
    const DateTime today = EndOfDayTime(now);
    // At 23:59:59 exactly, today's moment is not ahead, so tomorrow's is chosen.
    return now < today ? today : EndOfDayTime(now.AddDays(1));
}

TQVL_CroneElement* NewOnceCrone(TQVL_Crone& crone, DateTime due, TQVL_CroneAction action,
                                const QString& senderId) {
    TQVL_CroneSettings settings;
    settings.WhatType = ctOnce;
    settings.Enabled = true;
    settings.ctOnce_DT = due;
    settings.NT_Action = std::move(action);
    settings.SenderID = senderId;
    settings.RemoveAfterAction = true;
    return crone.NewCrone(settings);
}
