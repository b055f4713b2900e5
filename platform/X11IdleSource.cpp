/*
 * Reads the user's idle time from the X screen-saver extension over a display connection of its
 * own. The constructor builds a Connection and keeps it only once the display, the extension and
 * the info buffer have all succeeded. Otherwise connection_ stays null, IsAvailable is false and
 * IdleMs answers nothing.
 */
#include "platform/X11IdleSource.h"

// After the Qt headers: Xlib defines macros such as None, Bool and Status.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

struct X11IdleSource::Connection {
    Display* display = nullptr;
    XScreenSaverInfo* info = nullptr;

    // Frees the info buffer before closing the display; a partly built Connection, dropped by an
    // early return in the constructor, is cleaned up here as well.
    ~Connection() {
        if (info)
            XFree(info);
        if (display)
            XCloseDisplay(display);
    }
};

X11IdleSource::X11IdleSource() {
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(nullptr);
    if (!connection->display)
        return;
    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(connection->display, &eventBase, &errorBase))
        return;
    connection->info = XScreenSaverAllocInfo();
    if (!connection->info)
        return;
    connection_ = std::move(connection);
}

X11IdleSource::~X11IdleSource() = default;

bool X11IdleSource::IsAvailable() const {
    return connection_ != nullptr;
}

std::optional<std::int64_t> X11IdleSource::IdleMs() {
    if (!connection_)
        return std::nullopt;
    Display* display = connection_->display;
    // A failed query answers nothing rather than zero, so callers can tell "unknown" from "just
    // active"; the extension's idle value is in milliseconds.
    if (!XScreenSaverQueryInfo(display, DefaultRootWindow(display), connection_->info))
        return std::nullopt;
    return static_cast<std::int64_t>(connection_->info->idle);
}

QString X11IdleSource::Name() const {
    return QStringLiteral("X11 screen saver");
}
