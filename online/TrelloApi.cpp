/*
 * Sends Trello's requests through the shared TrelloHttp and turns each reply into a TrelloResult.
 * Every data request goes through Read. Read builds the address from the resource, sends nothing
 * when that address is unusable, maps transport and status to an outcome, and parses a 200 body
 * unless the stop callback asks to stop. The two sign-in steps sign with credentials of their own;
 * all other requests use the stored ones. Methods taking an id return the default result,
 * NetworkError with status 0, without sending when the id fails IsTrelloId.
 */
#include "online/TrelloApi.h"

#include "core/log/Log.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

const QUrl AvatarHost(u"https://trello-members.s3.amazonaws.com"_s);

// A token reply counts only when it holds both the token and its secret.
TrelloResult<OAuthTokenReply> TokenResult(const TrelloHttpReply& reply) {
    // The status is copied even on failure, so callers can log it. A 200 whose body lacks the
    // token or its secret becomes BadReply.
    TrelloResult<OAuthTokenReply> result{TrelloOutcomeOf(reply), reply.status, {}};
    if (result.Ok()) {
        result.value = ParseOAuthTokenReply(reply.body);
        if (!result.value.IsComplete())
            result.outcome = TrelloOutcome::BadReply;
    }
    return result;
}

} // namespace

TrelloOutcome TrelloOutcomeOf(const TrelloHttpReply& reply) {
    switch (reply.transport) {
    case TrelloTransport::TimedOut:
        return TrelloOutcome::TimedOut;
    case TrelloTransport::Replied:
        break;
    default:
        return TrelloOutcome::NetworkError;
    }
    // Only exactly 200 counts as Ok, so 201 or 204 fall through to ServerError. 401 and 429 are
    // tested before the 4xx range, so 404 gives Refused while 401 gives Unauthorized.
    if (reply.status == 200)
        return TrelloOutcome::Ok;
    if (reply.status == 401)
        return TrelloOutcome::Unauthorized;
    if (reply.status == 429)
        return TrelloOutcome::RateLimited;
    if (reply.status >= 400 && reply.status < 500)
        return TrelloOutcome::Refused;
    return TrelloOutcome::ServerError;
}

TrelloHttpReply TrelloApi::Send(const QByteArray& method, const QUrl& url, const OAuthParams& form,
                                const OAuthParams& extras, const OAuthCredentials* credentials) {
    TrelloHttpRequest request;
    request.method = method;
    request.url = url;
    request.form = form;
    request.extras = extras;
    // A null pointer means the stored credentials are used for signing.
    return http_.Send(request, credentials ? *credentials : credentials_);
}

template <typename T, typename Parse>
TrelloResult<T> TrelloApi::Read(const QByteArray& method, const QString& resource, Parse parse,
                                const OAuthParams& form) {
    TrelloResult<T> result;
    const QUrl url = addresses_.Resource(resource);
    // An address refused by Resource leaves the default result, NetworkError with status 0, and
    // nothing is sent.
    if (!url.isValid()) {
        ::LogIt(u"Trello request not sent: unusable resource"_s);
        return result;
    }
    const TrelloHttpReply reply = Send(method, url, form);
    result.status = reply.status;
    result.outcome = TrelloOutcomeOf(reply);
    if (result.outcome != TrelloOutcome::Ok)
        return result;
    // Stop is asked before parsing and again after a failed parse. A parser that gave up because
    // stop was set then reports Stopped rather than BadReply.
    const bool stopped = stop_ && stop_();
    std::optional<T> value = stopped ? std::nullopt : parse(reply.body);
    if (!value) {
        result.outcome = stopped || (stop_ && stop_()) ? TrelloOutcome::Stopped : TrelloOutcome::BadReply;
        return result;
    }
    result.value = std::move(*value);
    return result;
}

TrelloResult<OAuthTokenReply> TrelloApi::RequestToken() {
    // The request token is signed with the consumer key and secret alone. "oob" asks Trello to
    // show the verifier to the user instead of redirecting.
    OAuthCredentials consumer{credentials_.consumerKey, credentials_.consumerSecret, {}, {}};
    const TrelloHttpReply reply =
        Send("GET", addresses_.OAuthRequestToken(), {}, {{u"oauth_callback"_s, u"oob"_s}}, &consumer);
    return TokenResult(reply);
}

QUrl TrelloApi::AuthorizeAddress(const QString& requestToken) const {
    QUrl url = addresses_.OAuthAuthorizeToken();
    // QUrlQuery encodes the request token as a query value.
    QUrlQuery query;
    query.addQueryItem(u"oauth_token"_s, requestToken);
    query.addQueryItem(u"name"_s, u"Zorbatik"_s);
    query.addQueryItem(u"expiration"_s, u"never"_s);
    query.addQueryItem(u"scope"_s, u"read,write"_s);
    url.setQuery(query);
    return url;
}

TrelloResult<OAuthTokenReply> TrelloApi::AccessToken(const OAuthTokenReply& requestToken,
                                                     const QString& verifier) {
    // The exchange is signed with the request token and its secret. The verifier travels among the
    // signed protocol parameters, not in the body.
    OAuthCredentials signer{credentials_.consumerKey, credentials_.consumerSecret, requestToken.token,
                            requestToken.tokenSecret};
    const TrelloHttpReply reply =
        Send("POST", addresses_.OAuthAccessToken(), {}, {{u"oauth_verifier"_s, verifier}}, &signer);
    return TokenResult(reply);
}

TrelloResult<TrelloMember> TrelloApi::Member() {
    return Read<TrelloMember>("GET", u"members/me?fields=all"_s,
                              [](const QByteArray& body) { return ParseTrelloMember(body, AvatarHost); });
}

TrelloResult<QList<TrelloBoardHeader>> TrelloApi::Boards() {
    return Read<QList<TrelloBoardHeader>>(
        "GET", u"members/me/boards?fields=id,name"_s,
        [this](const QByteArray& body) { return ParseTrelloBoards(body, stop_); });
}

TrelloResult<QList<TTrelloLabels>> TrelloApi::Labels(const QString& boardId) {
    if (!IsTrelloId(boardId))
        return {};
    return Read<QList<TTrelloLabels>>(
        "GET", u"boards/"_s + boardId + u"/labels?fields=id,name,color"_s,
        [this, &boardId](const QByteArray& body) { return ParseTrelloLabels(body, boardId, stop_); });
}

TrelloResult<QList<TTrelloCard>> TrelloApi::Cards(const QString& boardId) {
    if (!IsTrelloId(boardId))
        return {};
    return Read<QList<TTrelloCard>>(
        "GET",
        u"boards/"_s + boardId +
            u"/cards?fields=id,name,desc,shortLink,due,idList,idLabels,closed,idMembers"_s,
        [this, &boardId](const QByteArray& body) { return ParseTrelloCards(body, boardId, stop_); });
}

TrelloResult<QList<TTrelloLists>> TrelloApi::Lists(const QString& boardId) {
    if (!IsTrelloId(boardId))
        return {};
    return Read<QList<TTrelloLists>>(
        "GET", u"boards/"_s + boardId + u"/lists?fields=id,name"_s,
        [this, &boardId](const QByteArray& body) { return ParseTrelloLists(body, boardId, stop_); });
}

TrelloResult<QList<TrelloCheckListReply>> TrelloApi::CheckLists(const QString& cardId) {
    if (!IsTrelloId(cardId))
        return {};
    return Read<QList<TrelloCheckListReply>>(
        "GET", u"cards/"_s + cardId + u"/checklists?fields=all"_s,
        [this](const QByteArray& body) { return ParseTrelloCheckLists(body, stop_); });
}

TrelloResult<TrelloCardUpdate> TrelloApi::Card(const QString& cardId) {
    if (!IsTrelloId(cardId))
        return {};
    return Read<TrelloCardUpdate>("GET", u"cards/"_s + cardId + u"?fields=all"_s, ParseTrelloCard);
}

TrelloResult<TrelloNothing> TrelloApi::WriteBack(const TrelloWriteBackParams& params) {
    if (!IsTrelloId(params.cardId))
        return {};
    OAuthParams form;
    // Only the parts that are set are sent. An empty label list still sends "idLabels" with an
    // empty value. Any 200 counts as success, because the reply body is ignored.
    if (params.name)
        form.append({u"name"_s, *params.name});
    if (params.labelIds)
        form.append({u"idLabels"_s, params.labelIds->join(u',')});
    if (params.due)
        form.append({u"due"_s, TrelloWriteDue(*params.due)});
    return Read<TrelloNothing>(
        "PUT", u"cards/"_s + params.cardId,
        [](const QByteArray&) { return std::optional<TrelloNothing>(TrelloNothing{}); }, form);
}

TrelloResult<TrelloCreatedCard> TrelloApi::CreateCard(const TrelloNewCardParams& params) {
    if (!IsTrelloId(params.listId))
        return {};
    // "pos" is always "top" and "dueComplete" is always sent. Description, due date, member and
    // labels are sent only when set.
    OAuthParams form{{u"name"_s, params.name}};
    if (!params.description.isEmpty())
        form.append({u"desc"_s, params.description});
    form.append({u"pos"_s, u"top"_s});
    if (!params.due.IsZero())
        form.append({u"due"_s, TrelloCreateDue(params.due)});
    form.append({u"dueComplete"_s, params.completed ? u"true"_s : u"false"_s});
    form.append({u"idList"_s, params.listId});
    if (!params.memberId.isEmpty())
        form.append({u"idMembers"_s, params.memberId});
    if (!params.labelIds.isEmpty())
        form.append({u"idLabels"_s, params.labelIds.join(u',')});
    return Read<TrelloCreatedCard>("POST", u"cards"_s, ParseTrelloCreatedCard, form);
}
