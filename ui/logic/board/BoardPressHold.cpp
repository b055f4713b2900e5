/*
 * Tracks a held card press and the double-click window, and holds back a requested scroll until
 * both are over. The caller feeds it the press, release, timer and double-click events.
 */
#include "ui/logic/board/BoardPressHold.h"

#include <cstdlib>
#include <utility>

void BoardPressHold::Pressed(const QString& taskUid, const QPoint& at) {
    held_ = true;
    secondClickMayCome_ = true;
    pressedTask_ = taskUid;
    pressedAt_ = at;
    waiting_.clear();
}

bool BoardPressHold::MayScrollNow(const QString& taskUid) {
    if (!held_ && !secondClickMayCome_)
        return true;
    waiting_ = taskUid;
    return false;
}

QString BoardPressHold::Released() {
    held_ = false;
    // While still in the double-click window, the waiting scroll stays for SecondClickTimeUp to
    // hand out.
    return secondClickMayCome_ ? QString() : std::exchange(waiting_, QString());
}

QString BoardPressHold::SecondClickTimeUp() {
    secondClickMayCome_ = false;
    return held_ ? QString() : std::exchange(waiting_, QString());
}

QString BoardPressHold::DoubleClicked(const QPoint& at, int distance) {
    const bool cards = secondClickMayCome_ && std::abs(at.x() - pressedAt_.x()) <= distance &&
                       std::abs(at.y() - pressedAt_.y()) <= distance;
    // A double click ends the chance of another, whoever's it is.
    secondClickMayCome_ = false;
    if (!cards)
        return {};
    // The double click counts as a new hold, so a scroll waits for its release.
    held_ = true;
    return pressedTask_;
}

void BoardPressHold::Forget() {
    held_ = false;
    secondClickMayCome_ = false;
    pressedTask_.clear();
    waiting_.clear();
}
