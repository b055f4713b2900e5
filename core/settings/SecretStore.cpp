/*
 * Keeps the installed secret store in one static pointer that both accessors share.
 */
#include "core/settings/SecretStore.h"

namespace {
// Returns a reference, so SetSecretStore replaces the stored pointer itself.
SecretStore*& Installed() {
    static SecretStore* store = nullptr;
    return store;
}
} // namespace

SecretStore* CurrentSecretStore() {
    return Installed();
}

void SetSecretStore(SecretStore* store) {
    Installed() = store;
}
