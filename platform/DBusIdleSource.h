#pragma once

#include "core/store/IdleSource.h"

#include <QDBusConnection>

// Idle time from the desktop's session-bus services, for Wayland sessions where the X
// screen saver sees only X clients. On construction it asks, in this order, GNOME's idle
// monitor and the freedesktop screen saver (at both of its usual paths) and keeps the first
// that answers. Every call has a short timeout so the UI thread never hangs on the bus.
class DBusIdleSource final : public IdleSource {
public:
    explicit DBusIdleSource(QDBusConnection bus = QDBusConnection::sessionBus(), int callTimeoutMs = 1000);

    // Whether one of the services answered the probe.
    bool IsAvailable() const { return endpoint_ >= 0; }

    std::optional<std::int64_t> IdleMs() override;
    QString Name() const override;

private:
    QDBusConnection bus_;
    int callTimeoutMs_;
    int endpoint_ = -1; // the service that answered the probe
};
