/*
 * Ask rebuilds at once or defers the rebuild; Freed runs a deferred rebuild once everything has
 * closed.
 */
#include "ui/logic/main/WaitingRebuild.h"

void WaitingRebuild::Ask() {
    if (Open()) {
        waiting_ = true;
        return;
    }
    Run();
}

void WaitingRebuild::Freed() {
    if (waiting_ && !Open())
        Run();
}

void WaitingRebuild::Run() {
    waiting_ = false;
    host_.Rebuild();
}
