#pragma once

#include "core/tasks/Attempt.h"
#include "core/tasks/Task.h"
#include "lang/DateTime.h"

#include <memory>
#include <vector>

// An attempt as a test gives it: its begin and length.
struct TimedAttempt {
    DateTime begin;
    int seconds;
};

// Appends the attempts to the task's and recomputes its totals.
inline void AddTimedAttempts(TZB_Task& task, const std::vector<TimedAttempt>& attempts) {
    for (const TimedAttempt& timed : attempts) {
        auto attempt = std::make_unique<TZB_Attempt>();
        attempt->dtBegin = timed.begin;
        attempt->iAllSec = timed.seconds;
        task.fAttempts.push_back(std::move(attempt));
    }
    task.UpdateDataFromAtt();
}
