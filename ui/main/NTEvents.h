#pragma once

#include "core/trello/TrelloJobResult.h"

#include <QObject>
#include <QString>
#include <QTimer>

class MainWindowEvents;
class UpdateCheckerSeam;
class UpdateItemSeam;
struct UpdateNotice;

// The handlers that join the task store, the scheduler, the version checker and the Trello
// client to the main window and the popups: the day change at midnight, the idle hand-off and
// stop, the version and Trello notices, today's total. It holds no model state of its own.
class TQVL_NTEvents : public QObject {
    Q_OBJECT
public:
    explicit TQVL_NTEvents(QObject* parent = nullptr);
    ~TQVL_NTEvents() override;

    // Makes the one instance `NTEvents`; FreeGlobal frees it.
    static TQVL_NTEvents* CreateGlobal();
    static void FreeGlobal();

    // --- wiring (the main window when it sets the application to work; tests) ---
    // Not owned; nullptr leaves the window alone.
    void SetMainWindow(MainWindowEvents* window) { window_ = window; }
    MainWindowEvents* Window() const { return window_; }
    // Not owned; until the version checker exists nothing is checked.
    void SetUpdateChecker(UpdateCheckerSeam* checker) { checker_ = checker; }
    UpdateCheckerSeam* UpdateChecker() const { return checker_; }
    // The pause between stopping the running task at 23:59:59 and the rest of the day change, so
    // that the rest happens on the new day. The program keeps running meanwhile.
    void SetDayChangeDelayMs(int ms) { dayChangeDelayMs_ = ms; }
    int DayChangeDelayMs() const { return dayChangeDelayMs_; }
    // The scheduler's sender identifier of the day-change element.
    static QString DayChangeSender();

    // --- the day ---
    // Start-up: schedules the next day change and renews the day values. The scheduler at
    // 23:59:59 (atMidnight): stops the running task and, after the pause, DayRestartContinue.
    void NT_DayRestart(bool atMidnight = false);
    // The rest of the day change: schedules the next one, renews the day values, the task
    // texts and the repeating tasks, starts the stopped task again unless it was stopped,
    // completed, deleted or replaced by another run meanwhile, maybe checks for a version.
    // The pause's timer runs it; tests may call it directly.
    void DayRestartContinue();
    // The pause of a day change is under way.
    bool DayChangePending() const { return dayChangePause_.isActive(); }
    // A silent version check once enough days have passed since the last one; nothing while
    // checks are not set up.
    void NT_AutoUpdateCheck();
    // The same at start-up, after the settings are loaded (its own, longer threshold).
    void StartUpUpdateCheck();
    // Today's total plus the running attempt, shown in the header.
    void NT_UpdateTimeToday();

    // --- idleness ---
    // The task store found the user idle: the idle countdown page takes over.
    void NT_TaskIdle();
    // The countdown ran out: stops the running task, cutting the idle time.
    void NT_TaskAutoStop();

    // --- versions ---
    // A check the user asked for (the check entry, the retry link): it reports its result, and
    // the time of the last check is stored.
    void NT_ManualUpdateCheck();
    // A check ended: an error with a retry, an offer with a download, or "actual".
    void NT_UpdateCheck();
    // Downloads one of the checker's items; anything else does nothing.
    void NT_UpdateDown(UpdateItemSeam* item);
    // A download ended: install, or retry.
    void NT_UpdateDownComplete(UpdateItemSeam* item);
    // Shows one of the checker's downloaded items to the user; the program keeps running.
    void NT_UpdateInstall(UpdateItemSeam* item);

    // --- Trello ---
    // A job the user asked for has finished; nullptr does nothing.
    void NT_TrelloNotify(const TrelloJobResult* job);

    // --- window ---
    void NT_RestoreForm();
    // Starts the last active task when it still exists.
    void NT_RunLastTask();
    void NT_ServerNotify();

private:
    void ScheduleNextDayChange();
    void RefreshDayValues();
    void ShowUpdateNotice(const UpdateNotice& notice);
    bool IsCheckerItem(const UpdateItemSeam* item) const;

    MainWindowEvents* window_ = nullptr;
    UpdateCheckerSeam* checker_ = nullptr;
    int dayChangeDelayMs_ = 3000;
    QTimer dayChangePause_;
};

// The program's one event handler object.
extern TQVL_NTEvents* NTEvents;
