#pragma once

#include "core/settings/SecretStore.h"

#include <QObject>
#include <QString>

// Secrets in the desktop's secret service (libsecret or KWallet) through QtKeychain.
//
// QtKeychain's jobs are asynchronous; their answers come through the event loop that already
// runs, so nothing here waits. A job that has not answered within `timeoutMs` is answered as
// unavailable. A service that timed out or is not there at all is taken as unavailable for the
// rest of the run, so later calls answer at once without asking it again.
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Zorbatik"), int timeoutMs = 3000);

    void Read(const QString& name, ReadDone done) override;
    void Write(const QString& name, const QString& value, Done done) override;
    void Remove(const QString& name, Done done) override;

    bool KnownUnavailable() const { return unavailable_; }

private:
    // Answers `done` on the next turn of the event loop, never inside the caller's call.
    void AnswerLater(std::function<void()> answer);

    QString service_;
    int timeoutMs_;
    bool unavailable_ = false;
    // Owns the connections to running jobs: answers stop when the store goes.
    QObject answers_;
};
