#pragma once

// The idle page's minute before the running task is stopped: 120 ticks of half a second.
class IdleCountdown {
public:
    static constexpr int kTicks = 120;
    static constexpr int kTickMs = 500;

    // Back to a full minute.
    void Start() { counter_ = kTicks; }
    // One half second less; true on the tick that reaches zero, false before and after it.
    bool Tick();

    int Counter() const { return counter_; }
    bool Finished() const { return counter_ == 0; }
    // The whole seconds left as shown: 60 at the start, 59 after the first tick, 0 in the last
    // half second.
    int SecondsShown() const { return counter_ / 2; }
    // The end angle of the progress arc in degrees: 0 with a full minute left, 360 at the stop.
    int ArcEndAngle() const { return 360 - counter_ * 3; }

private:
    int counter_ = kTicks;
};
