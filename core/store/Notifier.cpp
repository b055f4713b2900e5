/*
 * Keeps one process-wide notifier pointer. CurrentNotifier answers a local notifier that drops
 * every popup while none is installed.
 */
#include "core/store/Notifier.h"

namespace {
class SilentNotifier final : public Notifier {
public:
    void New_Simple(const QString&, const QString&, int) override {}
};
SilentNotifier silent;
Notifier* installed = nullptr;
} // namespace

Notifier& CurrentNotifier() {
    return installed ? *installed : silent;
}

void SetCurrentNotifier(Notifier* notifier) {
    installed = notifier;
}
