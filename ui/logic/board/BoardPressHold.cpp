#include "ui/logic/board/BoardPressHold.h"

#include <utility>

void BoardPressHold::Pressed() {
    held_ = true;
    waiting_.clear();
}

bool BoardPressHold::MayScrollNow(const QString& taskUid) {
    if (!held_)
        return true;
    waiting_ = taskUid;
    return false;
}

QString BoardPressHold::Released() {
    held_ = false;
    return std::exchange(waiting_, QString());
}

void BoardPressHold::Forget() {
    held_ = false;
    waiting_.clear();
}
