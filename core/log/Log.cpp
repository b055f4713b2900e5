#include "core/log/Log.h"

#include <QDebug>

namespace {
std::function<void(const QString&)>& Sink() {
    static std::function<void(const QString&)> sink;
    return sink;
}
} // namespace

void LogIt(const QString& text) {
    if (Sink())
        Sink()(text);
    else
        qWarning().noquote() << text;
}

void LogIt(const QString& text, const QString& reason) {
    LogIt(reason.isEmpty() ? text : text + QStringLiteral(": ") + reason);
}

void SetLogSink(std::function<void(const QString&)> sink) {
    Sink() = std::move(sink);
}
