#pragma once

#include <QString>

// Named secrets (the Trello token) kept outside the settings file, in the desktop's secret
// service. The core sees only this interface; the platform layer installs the real one and
// tests a fake. Every call returns within a bounded time.
class SecretStore {
public:
    enum class Status {
        Ok,
        NotFound,    // the service answered: no such secret
        Unavailable, // no service answered (headless, locked, timed out)
    };

    virtual ~SecretStore() = default;
    virtual Status Read(const QString& name, QString& value) = 0;
    virtual Status Write(const QString& name, const QString& value) = 0;
    // A secret that is not there counts as removed (Ok).
    virtual Status Remove(const QString& name) = 0;
};

// The store in use; nullptr (the default) means there is no secret service. The caller keeps
// ownership.
SecretStore* CurrentSecretStore();
void SetSecretStore(SecretStore* store);
