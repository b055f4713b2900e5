#pragma once

// The window layer's shared objects: the link registry `LinkRegistry`, the popup manager
// `NotifyManager` (installed as the model's notifier) and the event handler object `NTEvents`.
// Make them after the model's objects and the application object, before any window; free them
// after the windows. Calling Create again first frees the earlier set.
void CreateUiProcessObjects();
void DestroyUiProcessObjects();

class ScopedUiProcessObjects {
public:
    ScopedUiProcessObjects() { CreateUiProcessObjects(); }
    ~ScopedUiProcessObjects() { DestroyUiProcessObjects(); }
    ScopedUiProcessObjects(const ScopedUiProcessObjects&) = delete;
    ScopedUiProcessObjects& operator=(const ScopedUiProcessObjects&) = delete;
};
