/*
 * Chooses an idle source for the session and wraps the choice so later failures read as unknown.
 */
#include "platform/IdleSourceFactory.h"

#include "platform/DBusIdleSource.h"
#include "platform/GuardedIdleSource.h"
#include "platform/X11IdleSource.h"

#include <QGuiApplication>

// Any one sign suffices: Qt's own platform plugin, the session type variable, or a set
// WAYLAND_DISPLAY, which also catches Qt running through XWayland.
bool IsWaylandSession() {
    if (QGuiApplication::platformName().startsWith(u"wayland"))
        return true;
    if (qEnvironmentVariable("XDG_SESSION_TYPE").compare(u"wayland", Qt::CaseInsensitive) == 0)
        return true;
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::unique_ptr<IdleSource> CreateIdleSource(bool waylandSession, const QDBusConnection& bus,
                                             QString* description, std::function<void(const QString&)> log) {
    std::unique_ptr<IdleSource> chosen;
    if (!waylandSession) {
        // The X11 source must also give a reading now, not just be available, before it is kept;
        // otherwise D-Bus is tried.
        if (auto x11 = std::make_unique<X11IdleSource>(); x11->IsAvailable() && x11->IdleMs())
            chosen = std::move(x11);
    }
    if (!chosen) {
        if (auto dbus = std::make_unique<DBusIdleSource>(bus); dbus->IsAvailable())
            chosen = std::move(dbus);
    }
    if (!chosen) {
        if (description)
            *description = QStringLiteral("Idle detection off: no idle source answered");
        return nullptr;
    }
    if (description)
        *description = QStringLiteral("Idle detection: %1").arg(chosen->Name());
    // Only a chosen source is wrapped; the log callback goes to the wrapper, which reports later
    // stops and returns.
    return std::make_unique<GuardedIdleSource>(std::move(chosen), std::move(log));
}

std::unique_ptr<IdleSource> CreateSystemIdleSource(QString* description,
                                                   std::function<void(const QString&)> log) {
    return CreateIdleSource(IsWaylandSession(), QDBusConnection::sessionBus(), description, std::move(log));
}
