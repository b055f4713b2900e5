#include "core/settings/SecretServiceTokenStore.h"

#include "core/log/Log.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/SecretStore.h"
#include "core/settings/TokenScrambler.h"
#include "lang/IniDocument.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

const QString TrelloSection = u"Trello"_s;
const QString TokenKey = u"Tkn"_s;
const QString TokenSecretKey = u"TknScrt"_s;

// The names a sign-in leaves in the file; a signed-out client leaves them empty.
TrelloSignIn StoredProfile(const IniDocument& ini) {
    TrelloSignIn profile;
    profile.fullName = ini.ReadString(TrelloSection, u"Username"_s);
    profile.userName = ini.ReadString(TrelloSection, u"User"_s);
    profile.userId = ini.ReadString(TrelloSection, u"UserID"_s);
    return profile;
}

bool IsSignedInProfile(const TrelloSignIn& profile) {
    return !profile.userId.isEmpty() || !profile.userName.isEmpty() || !profile.fullName.isEmpty();
}

} // namespace

SecretServiceTokenStore::SecretServiceTokenStore(SecretStore* secrets) : secrets_(secrets) {}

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

void SecretServiceTokenStore::Supersede() {
    ++round_;
    reading_ = false;
    writing_ = false;
}

void SecretServiceTokenStore::SaveTokens(IniDocument& ini, const QString& token, const QString& tokenSecret) {
    fallbackInUse_ = false;
    // From here on the save moves whatever the file holds.
    fileToken_.clear();
    fileTokenSecret_.clear();
    const auto dropFromFile = [&ini] {
        ini.DeleteKey(TrelloSection, TokenKey);
        ini.DeleteKey(TrelloSection, TokenSecretKey);
    };
    // Signed out: nothing to keep. The service's copy goes only with RemoveTokens, so a service
    // that did not answer at start-up (and left the client signed out) loses nothing.
    if (token.isEmpty() && tokenSecret.isEmpty()) {
        dropFromFile();
        return;
    }
    if (awaited_) {
        // A sign-in made while the stored one was still being read replaces it.
        awaited_.reset();
        Supersede();
    }
    if (serviceInSync_ && syncedToken_ == token && syncedTokenSecret_ == tokenSecret) {
        dropFromFile();
        return;
    }
    SecretStore* secrets = Secrets();
    if (!secrets || serviceFailed_) {
        // No service takes them: the file keeps them, scrambled. A write of other tokens that
        // still lands late no longer counts.
        if (token != writingToken_ || tokenSecret != writingTokenSecret_)
            Supersede();
        fallbackInUse_ = true;
        ini.WriteString(TrelloSection, TokenKey, ScrambleString(token));
        ini.WriteString(TrelloSection, TokenSecretKey, ScrambleString(tokenSecret));
        LogFallbackOnce();
        return;
    }
    // The service first: the file gets them only once the service has failed (its answer asks for
    // a save). Until then the file keeps what it has only when that is these very tokens.
    if (UnscrambleString(ini.ReadString(TrelloSection, TokenKey)) != token ||
        UnscrambleString(ini.ReadString(TrelloSection, TokenSecretKey)) != tokenSecret)
        dropFromFile();
    WriteToService(token, tokenSecret);
}

void SecretServiceTokenStore::LeaveOutOfBackup(IniDocument& ini) const {
    if (!serviceInSync_)
        return;
    ini.DeleteKey(TrelloSection, TokenKey);
    ini.DeleteKey(TrelloSection, TokenSecretKey);
}

void SecretServiceTokenStore::WriteToService(const QString& token, const QString& tokenSecret) {
    SecretStore* secrets = Secrets();
    if (writing_ && writingToken_ == token && writingTokenSecret_ == tokenSecret)
        return;
    serviceInSync_ = false;
    const int round = ++round_;
    writing_ = true;
    writingToken_ = token;
    writingTokenSecret_ = tokenSecret;
    const std::weak_ptr<int> alive = alive_;
    // A write whose time ran out may still land (the service first had the user create its
    // keyring): it is answered again, with Ok, and then carries on as if it had been in time.
    secrets->Write(TokenName, token, [this, alive, round, secrets](SecretStore::Status status) {
        if (alive.expired() || round != round_)
            return;
        if (status != SecretStore::Status::Ok) {
            WriteFailed();
            return;
        }
        secrets->Write(TokenSecretName, writingTokenSecret_,
                       [this, alive, round](SecretStore::Status secretStatus) {
                           if (alive.expired() || round != round_)
                               return;
                           if (secretStatus != SecretStore::Status::Ok) {
                               WriteFailed();
                               return;
                           }
                           writing_ = false;
                           // The service is there after all: later saves ask it again.
                           serviceFailed_ = false;
                           serviceInSync_ = true;
                           syncedToken_ = writingToken_;
                           syncedTokenSecret_ = writingTokenSecret_;
                           // The service holds them now: the next save takes any older copy out
                           // of the file.
                           QueueSettingsSave(ssTrello);
                       });
    });
}

void SecretServiceTokenStore::WriteFailed() {
    writing_ = false;
    serviceFailed_ = true;
    // The next save puts them into the file.
    QueueSettingsSave(ssTrello);
}

void SecretServiceTokenStore::LoadTokens(const IniDocument& ini, QString& token, QString& tokenSecret) {
    Supersede();
    awaited_.reset();
    const QString fileToken = UnscrambleString(ini.ReadString(TrelloSection, TokenKey));
    const QString fileTokenSecret = UnscrambleString(ini.ReadString(TrelloSection, TokenSecretKey));
    fileToken_ = fileToken;
    fileTokenSecret_ = fileTokenSecret;
    if (!fileToken.isEmpty() || !fileTokenSecret.isEmpty()) {
        token = fileToken;
        tokenSecret = fileTokenSecret;
        serviceInSync_ = false; // FetchStoredSignIn or the next save moves them into the service
        return;
    }
    token.clear();
    tokenSecret.clear();
    // Signed out: there is nothing to read, and the service is not asked (asking may make the
    // desktop offer to create a wallet).
    const TrelloSignIn profile = StoredProfile(ini);
    if (IsSignedInProfile(profile))
        awaited_ = profile;
}

TrelloSignIn SecretServiceTokenStore::SignInToKeep(const TrelloSignIn& current) const {
    if (!awaited_ || !current.token.isEmpty() || !current.tokenSecret.isEmpty())
        return current;
    return *awaited_;
}

void SecretServiceTokenStore::MoveFileTokensToService() {
    if ((fileToken_.isEmpty() && fileTokenSecret_.isEmpty()) || serviceInSync_ || serviceFailed_ ||
        !Secrets())
        return;
    // The file keeps them until the service has confirmed; its answer asks for the save that
    // takes them out (a write that lands late included).
    WriteToService(fileToken_, fileTokenSecret_);
}

void SecretServiceTokenStore::FetchStoredSignIn(std::function<void(const TrelloSignIn&)> done) {
    if (!awaited_) {
        MoveFileTokensToService();
        return;
    }
    if (reading_)
        return;
    SecretStore* secrets = Secrets();
    if (!secrets || serviceFailed_) {
        ReadFailed(false);
        return;
    }
    const int round = ++round_;
    reading_ = true;
    const std::weak_ptr<int> alive = alive_;
    secrets->Read(TokenName, [this, alive, round, secrets, done = std::move(done)](SecretStore::Status status,
                                                                                   const QString& token) {
        if (alive.expired() || round != round_)
            return;
        if (status != SecretStore::Status::Ok || token.isEmpty()) {
            ReadFailed(status != SecretStore::Status::Unavailable);
            return;
        }
        secrets->Read(TokenSecretName, [this, alive, round, token, done](SecretStore::Status secretStatus,
                                                                         const QString& tokenSecret) {
            if (alive.expired() || round != round_)
                return;
            if (secretStatus != SecretStore::Status::Ok || tokenSecret.isEmpty()) {
                ReadFailed(secretStatus != SecretStore::Status::Unavailable);
                return;
            }
            reading_ = false;
            TrelloSignIn signIn = *awaited_;
            awaited_.reset();
            signIn.token = token;
            signIn.tokenSecret = tokenSecret;
            serviceInSync_ = true;
            syncedToken_ = token;
            syncedTokenSecret_ = tokenSecret;
            done(signIn);
        });
    });
}

void SecretServiceTokenStore::ReadFailed(bool notFound) {
    reading_ = false;
    if (notFound) {
        // The service answered without them: the profile is gone for good, and the file forgets
        // it so that later starts do not ask again.
        awaited_.reset();
        ::LogIt(u"Trello token not found in the secret service: signed out"_s);
        QueueSettingsSave(ssTrello);
        return;
    }
    // Kept for the next start; this run stays signed out and asks no more.
    serviceFailed_ = true;
    ::LogIt(u"Secret service unavailable: the Trello token could not be read, signed out for this run"_s);
}

void SecretServiceTokenStore::RemoveTokens() {
    Supersede();
    awaited_.reset();
    fileToken_.clear();
    fileTokenSecret_.clear();
    serviceInSync_ = false;
    syncedToken_.clear();
    syncedTokenSecret_.clear();
    fallbackInUse_ = false;
    SecretStore* secrets = Secrets();
    if (!secrets)
        return;
    const std::weak_ptr<int> alive = alive_;
    secrets->Remove(TokenName, [alive, secrets](SecretStore::Status status) {
        if (alive.expired())
            return;
        secrets->Remove(TokenSecretName, [alive, status](SecretStore::Status secretStatus) {
            if (alive.expired())
                return;
            if (status != SecretStore::Status::Ok || secretStatus != SecretStore::Status::Ok)
                ::LogIt(u"Secret service: the Trello token could not be removed"_s);
        });
    });
}
