#pragma once

#include "core/store/TaskStore.h"
#include "lang/Clock.h"

#include <QMetaObject>
#include <QTimer>

#include <cstdint>
#include <optional>

// Lets time pass on a fake clock, second by second, for the store's running clock, its early save
// and its two-minute save: each fires through its timeout, as the event loop would fire it once
// its interval has passed since it was started (a new interval starts it again, and the
// single-shot early save stops as it fires). The idle timer is left alone. The disk keeps up:
// a save's write is waited for before the next second.
class StoreTimersOnFakeClock {
public:
    StoreTimersOnFakeClock(TZB_Main& store, FakeClock& clock) : store_(store), clock_(clock) {}

    void RunSeconds(int seconds) {
        Observe();
        for (int second = 0; second < seconds; ++second) {
            clock_.AdvanceSeconds(1);
            nowMs_ += 1000;
            Fire(tick_, store_.fTimer_ActiveTask, false);
            const bool savedSoon = Fire(soon_, store_.fTimer_SaveSoon, true);
            const bool savedWhole = Fire(whole_, store_.fTimer_SaveAllTasks, false);
            if (savedSoon || savedWhole)
                store_.WaitForDatabaseWrites();
        }
    }

private:
    struct Due {
        std::optional<std::int64_t> atMs;
        int intervalMs = 0;
    };

    void Observe() {
        Observe(tick_, store_.fTimer_ActiveTask);
        Observe(soon_, store_.fTimer_SaveSoon);
        Observe(whole_, store_.fTimer_SaveAllTasks);
    }

    void Observe(Due& due, const QTimer& timer) const {
        if (!timer.isActive()) {
            due.atMs.reset();
        } else if (!due.atMs || due.intervalMs != timer.interval()) {
            due.atMs = nowMs_ + timer.interval();
            due.intervalMs = timer.interval();
        }
    }

    // Fires `timer` when it is due; answers whether it fired.
    bool Fire(Due& due, QTimer& timer, bool singleShot) {
        if (!timer.isActive() || !due.atMs || *due.atMs > nowMs_)
            return false;
        if (singleShot)
            timer.stop();
        due.atMs = nowMs_ + timer.interval();
        QMetaObject::invokeMethod(&timer, "timeout");
        Observe();
        return true;
    }

    TZB_Main& store_;
    FakeClock& clock_;
    std::int64_t nowMs_ = 0;
    Due tick_;
    Due soon_;
    Due whole_;
};
