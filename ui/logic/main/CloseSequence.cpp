#include "ui/logic/main/CloseSequence.h"

#include "core/settings/AppGlobals.h"

bool CloseSequence::FormCloseQuery(std::int64_t nowUtcMs) {
    // Every request records the running attempt first, also one that is deferred.
    host_.StopActiveTask();
    if (NoSaveOnClose || RestartOnClose || nowAllowClose_)
        return true;

    if (jobs_.HasQueuedJobs() && !jobs_.JobRunning())
        jobs_.RunNextTask();
    host_.HideWindow();
    // A second request while waiting changes nothing; the wait keeps its start.
    if (!waiting_) {
        waiting_ = true;
        waitStartUtcMs_ = nowUtcMs;
    }
    host_.SetCloseTimerEnabled(true);
    return false;
}

void CloseSequence::CloseTimerTick(std::int64_t nowUtcMs) {
    if (jobs_.JobRunning()) {
        if (nowUtcMs - waitStartUtcMs_ < MaxTrelloWaitMs)
            return;
        jobs_.AbortAll();
        host_.Log(QStringLiteral("Close: Trello job aborted after 30 s"));
    }
    host_.SetCloseTimerEnabled(false);
    waiting_ = false;
    nowAllowClose_ = true;
    host_.CloseWindowAgain();
}

void CloseSequence::FormClose() {
    if (closed_)
        return;
    closed_ = true;

    host_.TellLinksGoingDown();
    AppClosing = true;
    host_.ShutdownPopups();
    jobs_.AbortAll();
    host_.FreeVersionCheckerAndScheduler();
    // Whatever happened to the file, the data in memory are not lost.
    if (host_.DatabaseFileVanished())
        host_.MakeEmergencyCopy();
    if (!NoSaveOnClose) {
        for (;;) {
            const bool tasksSaved = host_.SaveTasks();
            const bool settingsSaved = host_.SaveSettings();
            if (tasksSaved && settingsSaved)
                break;
            host_.Log(QStringLiteral("Close: the data could not be saved"));
            if (!host_.AskRetrySave())
                break;
        }
    }
    host_.StopStores();
    host_.FreeTray();
    host_.Log(QStringLiteral("App closed"));
}
