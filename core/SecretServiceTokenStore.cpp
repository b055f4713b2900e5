/*
 * Saves and loads the Trello token pair through a SecretStore, and falls back to scrambled keys in
 * the settings file when the service cannot take them. serviceInSync_ and the synced copies record
 * what the service is known to hold: LoadTokens and a successful SaveTokens set them, and
 * RemoveTokens clears them. The fallback log line appears at most once per object.
 */
#include "core/SecretServiceTokenStore.h"

#include "core/Log.h"
#include "core/SecretStore.h"
#include "core/TokenScrambler.h"
#include "lang/IniDocument.h"

using namespace Qt::StringLiterals;

namespace {

const QString TrelloSection = u"Trello"_s;
const QString TokenKey = u"Tkn"_s;
const QString TokenSecretKey = u"TknScrt"_s;

} // namespace

SecretServiceTokenStore::SecretServiceTokenStore(SecretStore* secrets) : secrets_(secrets) {}

// Without an injected store, the current global one is fetched at every call, so a store installed
// later is picked up.
SecretStore* SecretServiceTokenStore::Secrets() const {
    return secrets_ ? secrets_ : CurrentSecretStore();
}

void SecretServiceTokenStore::LogFallbackOnce() {
    if (fallbackLogged_)
        return;
    fallbackLogged_ = true;
    // Never the token itself.
    ::LogIt(u"No secret service: the Trello token is kept in the settings file"_s);
}

void SecretServiceTokenStore::SaveTokens(IniDocument& ini, const QString& token, const QString& tokenSecret) {
    // The file keys go on every save, so a save that reaches the service leaves no copy in the
    // file; they are written back only on fallback.
    ini.DeleteKey(TrelloSection, TokenKey);
    ini.DeleteKey(TrelloSection, TokenSecretKey);
    fallbackInUse_ = false;
    // Signed out: nothing to keep. The service's copy goes only with RemoveTokens, so a service
    // that did not answer at start-up (and left the client signed out) loses nothing.
    if (token.isEmpty() && tokenSecret.isEmpty())
        return;
    if (serviceInSync_ && syncedToken_ == token && syncedTokenSecret_ == tokenSecret)
        return;
    SecretStore* secrets = Secrets();
    // Short-circuits: with no store, or a failed token write, the secret is not written, and both
    // values then go to the file.
    const bool stored = secrets && secrets->Write(TokenName, token) == SecretStore::Status::Ok &&
                        secrets->Write(TokenSecretName, tokenSecret) == SecretStore::Status::Ok;
    if (stored) {
        serviceInSync_ = true;
        syncedToken_ = token;
        syncedTokenSecret_ = tokenSecret;
        return;
    }
    serviceInSync_ = false;
    fallbackInUse_ = true;
    ini.WriteString(TrelloSection, TokenKey, ScrambleString(token));
    ini.WriteString(TrelloSection, TokenSecretKey, ScrambleString(tokenSecret));
    LogFallbackOnce();
}

void SecretServiceTokenStore::LoadTokens(const IniDocument& ini, QString& token, QString& tokenSecret) {
    // File values win: a non-empty one is the newest, as a successful service save always removes
    // them.
    const QString fileToken = UnscrambleString(ini.ReadString(TrelloSection, TokenKey));
    const QString fileTokenSecret = UnscrambleString(ini.ReadString(TrelloSection, TokenSecretKey));
    if (!fileToken.isEmpty() || !fileTokenSecret.isEmpty()) {
        token = fileToken;
        tokenSecret = fileTokenSecret;
        serviceInSync_ = false; // the next save moves them into the service
        return;
    }
    token.clear();
    tokenSecret.clear();
    SecretStore* secrets = Secrets();
    QString serviceToken;
    QString serviceTokenSecret;
    const SecretStore::Status tokenStatus =
        secrets ? secrets->Read(TokenName, serviceToken) : SecretStore::Status::Unavailable;
    // Leaves the pair empty and out of sync, so the next save tries the service again.
    if (tokenStatus == SecretStore::Status::Unavailable) {
        serviceInSync_ = false;
        LogFallbackOnce();
        return;
    }
    const SecretStore::Status secretStatus = secrets->Read(TokenSecretName, serviceTokenSecret);
    if (secretStatus == SecretStore::Status::Unavailable) {
        serviceInSync_ = false;
        LogFallbackOnce();
        return;
    }
    // NotFound for either value yields an empty pair that still counts as in sync. Example: token
    // NotFound and secret Ok gives empty token and secret, synced as empty.
    if (tokenStatus == SecretStore::Status::Ok && secretStatus == SecretStore::Status::Ok) {
        token = serviceToken;
        tokenSecret = serviceTokenSecret;
    }
    serviceInSync_ = true;
    syncedToken_ = token;
    syncedTokenSecret_ = tokenSecret;
}

void SecretServiceTokenStore::RemoveTokens() {
    // Forgetting the sync first makes the next save write to the service even when the values are
    // unchanged. The statuses of the removals are not checked.
    serviceInSync_ = false;
    syncedToken_.clear();
    syncedTokenSecret_.clear();
    fallbackInUse_ = false;
    if (SecretStore* secrets = Secrets()) {
        secrets->Remove(TokenName);
        secrets->Remove(TokenSecretName);
    }
}
