/*
 * Creates and frees the window layer's shared objects in dependency order: the link registry
 * first, then the popup manager built on it and installed as notifier, then the global event
 * object. Freeing runs in reverse.
 */
#include "ui/main/UiProcessObjects.h"

#include "core/store/Notifier.h"
#include "ui/controls/Controls.h"
#include "ui/main/NTEvents.h"
#include "ui/notify/Notify.h"

void CreateUiProcessObjects() {
    DestroyUiProcessObjects();
    LinkRegistry = new TQVL_Controls();
    NotifyManager = new TQVL_Notify(*LinkRegistry);
    SetCurrentNotifier(NotifyManager);
    TQVL_NTEvents::CreateGlobal();
}

void DestroyUiProcessObjects() {
    TQVL_NTEvents::FreeGlobal();
    if (NotifyManager) {
        SetCurrentNotifier(nullptr);
        // The popups' links belong to the registry: they go first.
        NotifyManager->Shutdown();
        delete NotifyManager;
        NotifyManager = nullptr;
    }
    delete LinkRegistry;
    LinkRegistry = nullptr;
}
