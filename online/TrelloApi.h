#pragma once

#include "online/OAuthSigner.h"
#include "online/TrelloAddresses.h"
#include "online/TrelloHttp.h"
#include "online/TrelloReplies.h"

#include <QString>
#include <QStringList>

// How one Trello request ended, in the terms its callers decide on.
enum class TrelloOutcome {
    Ok,
    Unauthorized, // 401: the token or the key was refused
    RateLimited,  // 429
    Refused,      // any other 4xx: asking again will not help
    ServerError,  // 5xx and other statuses
    NetworkError, // no answer, a broken answer, a refused address
    TimedOut,
    BadReply, // 200 with a body that cannot be read
    Stopped,  // the caller asked to stop while the reply was read
};

template <typename T> struct TrelloResult {
    TrelloOutcome outcome = TrelloOutcome::NetworkError;
    int status = 0;
    T value{};
    bool Ok() const { return outcome == TrelloOutcome::Ok; }
    // Asking again will not help. A write-back refused like this still stays pending: it goes
    // only once Trello took it or its card left the mirror.
    bool PermanentlyRefused() const { return outcome == TrelloOutcome::Refused; }
};

struct TrelloNothing {};

// The values of one write-back request: each part only when it is set.
struct TrelloWriteBackParams {
    QString cardId;
    std::optional<QString> name;
    std::optional<QStringList> labelIds; // empty list: remove every label
    std::optional<DateTime> due;         // zero: clear the due date
};

// The values of a card creation request.
struct TrelloNewCardParams {
    QString name;
    QString description; // left out when empty
    DateTime due;        // left out when zero
    bool completed = false;
    QString listId;
    QString memberId;
    QStringList labelIds; // left out when empty
};

// Every request Trello is asked. Requests in, plain values out: it touches no mirror, so a worker
// may own one (with its own TrelloHttp) while the window's thread owns another.
class TrelloApi {
public:
    TrelloApi(TrelloAddresses addresses, TrelloHttp& http) : addresses_(std::move(addresses)), http_(http) {}

    void SetCredentials(const OAuthCredentials& credentials) { credentials_ = credentials; }
    // Asked while a reply is read (the worker's stop flag); a reply read no further gives Stopped.
    void SetStop(TrelloStop stop) { stop_ = std::move(stop); }
    const OAuthCredentials& Credentials() const { return credentials_; }
    const TrelloAddresses& Addresses() const { return addresses_; }

    // Sign-in: the request token (out of band: the user copies the verifier), the page where the
    // user allows access for it, and the exchange for the access token.
    TrelloResult<OAuthTokenReply> RequestToken();
    QUrl AuthorizeAddress(const QString& requestToken) const;
    TrelloResult<OAuthTokenReply> AccessToken(const OAuthTokenReply& requestToken, const QString& verifier);

    TrelloResult<TrelloMember> Member();
    TrelloResult<QList<TrelloBoardHeader>> Boards();
    TrelloResult<QList<TTrelloLabels>> Labels(const QString& boardId);
    TrelloResult<QList<TTrelloCard>> Cards(const QString& boardId);
    TrelloResult<QList<TTrelloLists>> Lists(const QString& boardId);
    TrelloResult<QList<TrelloCheckListReply>> CheckLists(const QString& cardId);
    TrelloResult<TrelloCardUpdate> Card(const QString& cardId);
    TrelloResult<TrelloNothing> WriteBack(const TrelloWriteBackParams& params);
    TrelloResult<TrelloCreatedCard> CreateCard(const TrelloNewCardParams& params);

private:
    TrelloHttpReply Send(const QByteArray& method, const QUrl& url, const OAuthParams& form = {},
                         const OAuthParams& extras = {}, const OAuthCredentials* credentials = nullptr);
    template <typename T, typename Parse>
    TrelloResult<T> Read(const QByteArray& method, const QString& resource, Parse parse,
                         const OAuthParams& form = {});

    TrelloAddresses addresses_;
    TrelloHttp& http_;
    OAuthCredentials credentials_;
    TrelloStop stop_;
};

// The outcome of a reply's transport and status.
TrelloOutcome TrelloOutcomeOf(const TrelloHttpReply& reply);
