/*
 * Counts half-second ticks down from 120, and Tick reports reaching zero exactly once.
 */
#include "ui/logic/pages/IdleCountdown.h"

bool IdleCountdown::Tick() {
    if (counter_ <= 0)
        return false;
    --counter_;
    return counter_ == 0;
}
