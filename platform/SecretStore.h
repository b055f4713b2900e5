#pragma once

#include "core/SecretStore.h"

#include <QString>

// Secrets in the desktop's secret service (libsecret or KWallet) through QtKeychain.
//
// QtKeychain works asynchronously; each call here waits for its job in a local event loop
// (user input excluded) for at most `timeoutMs`. A service that does not answer in time, or
// is not there at all, is taken as unavailable for the rest of the run, so a headless machine
// pays the wait once and not at every save.
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Zorbatik"), int timeoutMs = 3000);

    Status Read(const QString& name, QString& value) override;
    Status Write(const QString& name, const QString& value) override;
    Status Remove(const QString& name) override;

    bool KnownUnavailable() const { return unavailable_; }

private:
    QString service_;
    int timeoutMs_;
    bool unavailable_ = false;
};
