#pragma once

#include "core/trello/TrelloData.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class SecretStore;

// Keeps the Trello token and secret in the secret service. Where none answers, they go into
// the settings file scrambled ("Trello" / "Tkn", "TknScrt"; the file is readable by its owner
// only) and the log says so once per run.
//
// The service is written first; the file gets the tokens only when the service has failed or
// there is none. Values found in the file (kept there by such a run, or by older versions) are
// the newest: loading prefers them, the start or the next Trello save moves them into the
// service, and they leave the file once it has confirmed. Backups of the file leave them out while the
// service holds them.
//
// The service is asked only when there is something to read or write: loading never asks it.
// A profile loaded without tokens in the file (a user name or id in "Trello") has them in the
// service; FetchStoredSignIn reads them once the window is up. Tokens loaded from the file are
// something to write: FetchStoredSignIn moves them into the service then, without waiting for a
// Trello save. Every answer comes later, through
// the event loop; nothing waits for the service. A service that refused or failed is not asked
// again in the same run, so it cannot prompt the user over and over.
class SecretServiceTokenStore final : public TrelloTokenStore {
public:
    static inline const QString TokenName = QStringLiteral("TrelloToken");
    static inline const QString TokenSecretName = QStringLiteral("TrelloTokenSecret");

    // nullptr: the store installed with SetSecretStore, looked up at every call.
    explicit SecretServiceTokenStore(SecretStore* secrets = nullptr);

    void SaveTokens(IniDocument& ini, const QString& token, const QString& tokenSecret) override;
    void LoadTokens(const IniDocument& ini, QString& token, QString& tokenSecret) override;
    void RemoveTokens() override;
    TrelloSignIn SignInToKeep(const TrelloSignIn& current) const override;
    void FetchStoredSignIn(std::function<void(const TrelloSignIn&)> done) override;

    // True when the last save had to leave the tokens in the settings file: no service took them.
    bool FallbackInUse() const { return fallbackInUse_; }
    // A loaded profile whose tokens have not come from the service.
    bool AwaitingTokens() const { return awaited_.has_value(); }
    bool AwaitingStoredSignIn() const override { return AwaitingTokens(); }
    void LeaveOutOfBackup(IniDocument& ini) const override;

private:
    SecretStore* Secrets() const;
    void LogFallbackOnce();
    // Answers to anything asked before no longer count.
    void Supersede();
    void WriteToService(const QString& token, const QString& tokenSecret);
    void MoveFileTokensToService();
    void WriteFailed();
    void ReadFailed(bool notFound);

    SecretStore* secrets_;
    // Answers check it: the store may be gone when they come.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // Counts the requests to the service; an answer to an older one is dropped.
    int round_ = 0;

    // The profile loaded without its tokens (names only), until they come or it goes.
    std::optional<TrelloSignIn> awaited_;
    bool reading_ = false;
    bool writing_ = false;
    QString writingToken_;
    QString writingTokenSecret_;
    // The tokens the file held at load, until a save decides for the client's own.
    QString fileToken_;
    QString fileTokenSecret_;
    // The service failed or refused in this run: it is not asked again.
    bool serviceFailed_ = false;

    // What the service is known to hold, so an unchanged token is not written again.
    bool serviceInSync_ = false;
    QString syncedToken_;
    QString syncedTokenSecret_;
    bool fallbackInUse_ = false;
    bool fallbackLogged_ = false;
};
