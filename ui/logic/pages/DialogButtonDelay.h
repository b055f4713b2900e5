#pragma once

#include <QString>

// The countdown that holds back a page's confirming button: it shows the seconds left beside the
// button's caption and frees the button after five one-second ticks.
class DialogButtonDelay {
public:
    // Ticks until the button is free, counting the one that runs at the start.
    static constexpr int kStartCount = 6;

    // Arms the countdown; the caller runs the first tick at once.
    void Start() { counter_ = kStartCount; }
    // Ends the countdown without freeing anything (the page was closed or replaced).
    void Cancel() { counter_ = 0; }
    // One second passed; true while the button is still held back.
    bool Tick() { return --counter_ > 0; }
    bool Held() const { return counter_ > 0; }
    int Counter() const { return counter_; }

    // The button's caption now: "Yes (3)" while held back, the plain caption once free.
    QString Caption(const QString& caption) const;

private:
    int counter_ = 0;
};
