#pragma once

#include "core/trello/TrelloJobQueue.h"

#include <QString>

#include <cstdint>

// The steps of closing, as the main window carries them out.
class CloseHost {
public:
    virtual ~CloseHost() = default;

    // Stops the running task without cutting idle time, so its attempt is recorded.
    virtual void StopActiveTask() = 0;
    virtual void HideWindow() = 0;
    virtual void SetCloseTimerEnabled(bool enabled) = 0;
    // Asks the window to close again (the close query then allows it).
    virtual void CloseWindowAgain() = 0;

    virtual void TellLinksGoingDown() = 0;
    virtual void ShutdownPopups() = 0;
    virtual void FreeVersionCheckerAndScheduler() = 0;
    // The database file was set and has since disappeared (a reset, or deleted from outside).
    virtual bool DatabaseFileVanished() const = 0;
    virtual void MakeEmergencyCopy() = 0;
    // Each answers whether its file is on the disk.
    virtual bool SaveTasks() = 0;
    virtual bool SaveSettings() = 0;
    // A save of the close failed: the user is told before the program ends; true when they ask
    // for another try (having made room, say).
    virtual bool AskRetrySave() = 0;
    // Nothing may write after this: the stores' timers stop. The objects themselves are freed by
    // the program block once the event loop has ended.
    virtual void StopStores() = 0;
    virtual void FreeTray() = 0;
    virtual void Log(const QString& text) = 0;
};

// The close path: the close query (stop the task; defer while a Trello job runs), the close
// timer's tick and the close itself.
class CloseSequence {
public:
    // A Trello job that hangs must never keep a hidden process alive.
    static constexpr std::int64_t MaxTrelloWaitMs = 30000;
    static constexpr int CloseTimerIntervalMs = 100;

    CloseSequence(CloseHost& host, TrelloJobQueue& jobs) : host_(host), jobs_(jobs) {}

    // The window's close query: true when it may close now. nowUtcMs starts the Trello wait.
    bool FormCloseQuery(std::int64_t nowUtcMs);
    // A tick of the close timer.
    void CloseTimerTick(std::int64_t nowUtcMs);
    // The close itself; runs once.
    void FormClose();

    bool f_NowAllowClose() const { return nowAllowClose_; }
    bool Waiting() const { return waiting_; }
    bool Closed() const { return closed_; }

private:
    CloseHost& host_;
    TrelloJobQueue& jobs_;
    bool nowAllowClose_ = false;
    bool waiting_ = false;
    std::int64_t waitStartUtcMs_ = 0;
    bool closed_ = false;
};
