#pragma once

#include "core/store/IdleSource.h"

#include <memory>

// Idle time from the X server's screen-saver extension (libXss). It opens a display
// connection of its own, so it works without a GUI application object; on a Wayland
// session it would see only X clients and must not be used there.
class X11IdleSource final : public IdleSource {
public:
    X11IdleSource();
    ~X11IdleSource() override;
    X11IdleSource(const X11IdleSource&) = delete;
    X11IdleSource& operator=(const X11IdleSource&) = delete;

    // Whether the display opened and the screen-saver extension answered.
    bool IsAvailable() const;

    std::optional<std::int64_t> IdleMs() override;
    QString Name() const override;

private:
    // Keeps the X headers, and their macros, out of everything that includes this one.
    struct Connection;
    std::unique_ptr<Connection> connection_;
};
