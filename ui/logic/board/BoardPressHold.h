#pragma once

#include <QString>

// While the left button holds a card, the press may still turn into a drag, and the board must
// stay where it is under the pointer: a scroll asked for meanwhile (the editor the press opens
// shows its card's column) waits until the press ends, by a release or by the drag's drop.
class BoardPressHold {
public:
    // A left press on a card.
    void Pressed();
    // A scroll to the column of the task `taskUid`: true when it may happen now; while a press
    // is held it waits instead (the last request wins) and the answer is false.
    bool MayScrollNow(const QString& taskUid);
    // The press ended: the task whose scroll waited, empty when none did.
    QString Released();
    // The board was cleared: no press is held and nothing waits.
    void Forget();

    bool Held() const { return held_; }

private:
    bool held_ = false;
    QString waiting_;
};
