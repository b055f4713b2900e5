/*
 * Holds the save handler in a function-local static; QueueSettingsSave drops requests while none
 * is installed.
 */
#include "core/settings/SaveSettingsKind.h"

namespace {
std::function<void(TSaveSettings)>& Handler() {
    static std::function<void(TSaveSettings)> handler;
    return handler;
}
} // namespace

void QueueSettingsSave(TSaveSettings kind) {
    if (Handler())
        Handler()(kind);
}

void SetSettingsSaveHandler(std::function<void(TSaveSettings)> handler) {
    Handler() = std::move(handler);
}
