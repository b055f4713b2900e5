#pragma once

#include <QString>

#include <functional>

// Named secrets (the Trello token) kept outside the settings file, in the desktop's secret
// service. The core sees only this interface; the platform layer installs the real one and
// tests a fake.
//
// Every call returns at once and answers later, on the thread that asked (the user-interface
// thread), never inside the call itself: a service may take seconds or show the user a prompt,
// and nothing may wait for it. Each call is answered once, within a bounded time, unless the
// store is destroyed first. One exception: a write answered Unavailable because its time ran out
// may still reach the service (the user first had to create the keyring); it is then answered a
// second time, with Ok, so that the caller can take its fallback copy back.
class SecretStore {
public:
    enum class Status {
        Ok,
        NotFound,    // the service answered: no such secret
        Unavailable, // no service answered (headless, locked, refused, timed out)
    };
    using ReadDone = std::function<void(Status status, const QString& value)>;
    using Done = std::function<void(Status status)>;

    virtual ~SecretStore() = default;
    // The value is empty unless the status is Ok.
    virtual void Read(const QString& name, ReadDone done) = 0;
    virtual void Write(const QString& name, const QString& value, Done done) = 0;
    // A secret that is not there counts as removed (Ok).
    virtual void Remove(const QString& name, Done done) = 0;
};

// The store in use; nullptr (the default) means there is no secret service. The caller keeps
// ownership.
SecretStore* CurrentSecretStore();
void SetSecretStore(SecretStore* store);
