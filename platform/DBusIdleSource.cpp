#include "platform/DBusIdleSource.h"

#include <QDBusMessage>
#include <QMetaType>
#include <QVariant>

#include <array>
#include <limits>

namespace {

// One service, path and method that reports idle time.
struct Endpoint {
    const char* service;
    const char* path;
    const char* interface;
    const char* method;
    const char* name;
};

// GNOME answers the freedesktop call with an error, so its own monitor comes first.
// GetSessionIdleTime counts milliseconds on KDE; a service that counted seconds would make
// the user look less idle, never more.
constexpr std::array<Endpoint, 3> Endpoints = {{
    {"org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core", "org.gnome.Mutter.IdleMonitor",
     "GetIdletime", "GNOME idle monitor"},
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
     "GetSessionIdleTime", "freedesktop screen saver"},
    {"org.freedesktop.ScreenSaver", "/ScreenSaver", "org.freedesktop.ScreenSaver", "GetSessionIdleTime",
     "freedesktop screen saver"},
}};

// The services differ in the integer type they reply with; anything else is no answer.
std::optional<std::int64_t> ReadMs(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::ULongLong: {
        const qulonglong ms = value.toULongLong();
        if (ms > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(ms);
    }
    case QMetaType::UInt:
    case QMetaType::UShort:
        return static_cast<std::int64_t>(value.toUInt());
    case QMetaType::LongLong:
    case QMetaType::Int: {
        const qlonglong ms = value.toLongLong();
        if (ms < 0)
            return std::nullopt;
        return static_cast<std::int64_t>(ms);
    }
    default:
        return std::nullopt;
    }
}

std::optional<std::int64_t> Ask(const QDBusConnection& bus, const Endpoint& endpoint, int timeoutMs) {
    // A plain message rather than QDBusInterface, whose constructor introspects the
    // service with a blocking call of its own.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1StringView(endpoint.service), QLatin1StringView(endpoint.path),
        QLatin1StringView(endpoint.interface), QLatin1StringView(endpoint.method));
    // Asking the time must not launch a screen-saver daemon the desktop did not start.
    call.setAutoStartService(false);
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    return ReadMs(reply.arguments().constFirst());
}

} // namespace

DBusIdleSource::DBusIdleSource(QDBusConnection bus, int callTimeoutMs)
    : bus_(std::move(bus)), callTimeoutMs_(callTimeoutMs) {
    if (!bus_.isConnected())
        return;
    for (std::size_t i = 0; i < Endpoints.size(); ++i) {
        if (Ask(bus_, Endpoints[i], callTimeoutMs_)) {
            endpoint_ = static_cast<int>(i);
            return;
        }
    }
}

std::optional<std::int64_t> DBusIdleSource::IdleMs() {
    if (endpoint_ < 0 || !bus_.isConnected())
        return std::nullopt;
    return Ask(bus_, Endpoints[static_cast<std::size_t>(endpoint_)], callTimeoutMs_);
}

QString DBusIdleSource::Name() const {
    if (endpoint_ < 0)
        return QStringLiteral("D-Bus idle services");
    return QString::fromLatin1(Endpoints[static_cast<std::size_t>(endpoint_)].name);
}
