#pragma once

#include "core/store/IdleSource.h"

#include <QDBusConnection>

#include <functional>
#include <memory>

// Picks the idle source for this session. On Wayland only the desktop's D-Bus services are
// asked: the X screen saver there sees only X clients and would call a typing user idle.
// On X11 the screen-saver extension comes first, then D-Bus. Returns nullptr when nothing
// answers, and idle detection is then off for the run. `description` gets one line for the
// log. The source returned reports "unknown" if it stops answering later; `log` hears about
// that.
std::unique_ptr<IdleSource> CreateSystemIdleSource(QString* description,
                                                   std::function<void(const QString&)> log = {});

// The same choice with the session kind and the bus given, for tests.
std::unique_ptr<IdleSource> CreateIdleSource(bool waylandSession, const QDBusConnection& bus,
                                             QString* description,
                                             std::function<void(const QString&)> log = {});

// Whether this is a Wayland session, even when Qt itself runs through XWayland.
bool IsWaylandSession();
