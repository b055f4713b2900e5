#pragma once

#include <QPoint>
#include <QString>

// While the left button holds a card, the press may still turn into a drag, and the board must
// stay where it is under the pointer: a scroll asked for meanwhile (the editor the press opens
// shows its card's column) waits until the press ends, by a release or by the drag's drop.
// A click may also be the first of a double click: until the platform's double-click interval
// after the press is over, the board keeps still for the second click, and that click is the
// card's even where the editor's side panel now covers the card.
class BoardPressHold {
public:
    // A left press on the card of the task `taskUid`, at `at` on the screen.
    void Pressed(const QString& taskUid, const QPoint& at);
    // A scroll to the column of the task `taskUid`: true when it may happen now; while a press
    // is held or a second click may come it waits instead (the last request wins) and the answer
    // is false.
    bool MayScrollNow(const QString& taskUid);
    // The press ended: the task whose scroll waited and may happen now; empty when none did or
    // while a second click may still come.
    QString Released();
    // The double-click interval since the press is over: no second click can come. The task
    // whose scroll waited and may happen now, empty while the press is held.
    QString SecondClickTimeUp();
    // The platform saw a double click at `at`: the task of the card whose press began it, when it
    // came while a second click could, within `distance` (on either axis) of that press. Empty
    // when it is no card's. A card's double click holds the board until its release.
    QString DoubleClicked(const QPoint& at, int distance);
    // The board was cleared: no press is held, no second click comes and nothing waits.
    void Forget();

    bool Held() const { return held_; }
    bool SecondClickMayCome() const { return secondClickMayCome_; }

private:
    bool held_ = false;
    bool secondClickMayCome_ = false;
    QString pressedTask_;
    QPoint pressedAt_;
    QString waiting_;
};
