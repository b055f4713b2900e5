#pragma once

#include "core/TrelloData.h"

#include <QString>

class SecretStore;

// Keeps the Trello token and secret in the secret service. Where none answers, they go into
// the settings file scrambled ("Trello" / "Tkn", "TknScrt"; the file is readable by its owner
// only) and the log says so once per run.
//
// Values found in the file are always the newest: a save that reaches the service removes them
// from the file. So loading prefers them, and the next Trello save moves them into the service
// (older versions kept the token only there).
class SecretServiceTokenStore final : public TrelloTokenStore {
public:
    static inline const QString TokenName = QStringLiteral("TrelloToken");
    static inline const QString TokenSecretName = QStringLiteral("TrelloTokenSecret");

    // nullptr: the store installed with SetSecretStore, looked up at every call.
    explicit SecretServiceTokenStore(SecretStore* secrets = nullptr);

    void SaveTokens(IniDocument& ini, const QString& token, const QString& tokenSecret) override;
    void LoadTokens(const IniDocument& ini, QString& token, QString& tokenSecret) override;
    void RemoveTokens() override;

    // True when the last save had to use the settings file.
    bool FallbackInUse() const { return fallbackInUse_; }

private:
    SecretStore* Secrets() const;
    void LogFallbackOnce();

    SecretStore* secrets_;
    // What the service is known to hold, so an unchanged token is not written again (every call
    // may wait on the service).
    bool serviceInSync_ = false;
    QString syncedToken_;
    QString syncedTokenSecret_;
    bool fallbackInUse_ = false;
    bool fallbackLogged_ = false;
};
