#pragma once

#include "core/settings/SecretStore.h"

#include <QObject>
#include <QString>

#include <functional>

// One request to the desktop's secret service.
struct KeychainRequest {
    enum class Kind { Read, Write, Remove };
    Kind kind = Kind::Read;
    QString name;
    QString value; // what a write stores
};

// How the service ended a request.
struct KeychainReply {
    enum class Result {
        Ok,
        NotFound,  // no such secret
        NoService, // no service behind (no backend, not implemented)
        Failed,    // refused, locked, any other error
    };
    Result result = Result::Failed;
    QString value; // what a read found
};

// Runs one request against the service and calls `finished` once when the service has ended it:
// maybe much later (the service may show the user a prompt), maybe never, maybe inside the call.
// `context` owns the wait: once it is gone, `finished` is not called.
using KeychainBackend = std::function<void(const KeychainRequest& request, QObject* context,
                                           std::function<void(const KeychainReply& reply)> finished)>;

// The service through QtKeychain (libsecret or KWallet), under the given service name.
KeychainBackend QtKeychainBackend(QString service);

// Secrets in the desktop's secret service.
//
// The backend's requests are asynchronous; their answers come through the event loop that already
// runs, so nothing here waits. A request that has not answered within `timeoutMs` is answered as
// unavailable. A service that timed out or is not there at all is taken as unavailable, so later
// calls answer at once without asking it again, until a request that timed out ends well after
// all (a prompt to create the keyring, answered late); a write that does is answered again, Ok.
class KeychainSecretStore final : public SecretStore {
public:
    explicit KeychainSecretStore(QString service = QStringLiteral("Zorbatik"), int timeoutMs = 3000);
    // Over another backend (tests).
    KeychainSecretStore(KeychainBackend backend, int timeoutMs);

    void Read(const QString& name, ReadDone done) override;
    void Write(const QString& name, const QString& value, Done done) override;
    void Remove(const QString& name, Done done) override;

    bool KnownUnavailable() const { return unavailable_; }

private:
    // Answers `done` on the next turn of the event loop, never inside the caller's call.
    void AnswerLater(std::function<void()> answer);
    // The reply, or nothing when the time ran out first; `late` for a reply after that.
    using Answer = std::function<void(const KeychainReply* reply, bool late)>;
    void Run(const KeychainRequest& request, Answer answer);

    KeychainBackend backend_;
    int timeoutMs_;
    bool unavailable_ = false;
    // Owns the connections to running requests: answers stop when the store goes.
    QObject answers_;
};
