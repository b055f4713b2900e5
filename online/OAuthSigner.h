#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

// OAuth 1.0a request signing with HMAC-SHA1. The signature covers the method, the address with
// its query and the form parameters of the body; everything secret travels in the Authorization
// header only, never in an address or a body.

using OAuthParams = QList<std::pair<QString, QString>>;

struct OAuthCredentials {
    QString consumerKey;
    QString consumerSecret;
    QString token; // request or access token; empty before the first
    QString tokenSecret;
};

// RFC 3986 percent-encoding of the UTF-8 bytes: only unreserved characters stay as they are.
QByteArray OAuthPercentEncode(const QString& text);

// The signature base string: method, base address and the sorted, encoded parameters of the
// query, the body and the oauth_* protocol parameters (without oauth_signature).
QByteArray OAuthSignatureBase(const QByteArray& method, const QUrl& url, const OAuthParams& protocol,
                              const OAuthParams& body);

// Base64 of HMAC-SHA1 over the base string, keyed with the encoded consumer and token secrets.
QByteArray OAuthSignature(const QByteArray& base, const QString& consumerSecret, const QString& tokenSecret);

// The protocol parameters of one request, before signing: consumer key, token (when there is
// one), nonce, timestamp, method and version, and the extras of the sign-in steps
// (oauth_callback, oauth_verifier).
OAuthParams OAuthProtocolParams(const OAuthCredentials& credentials, const QString& nonce, qint64 timestamp,
                                const OAuthParams& extras = {});

// The whole header value, "OAuth " and the signed protocol parameters.
QByteArray OAuthAuthorizationHeader(const QByteArray& method, const QUrl& url, const OAuthParams& body,
                                    const OAuthCredentials& credentials, const OAuthParams& extras,
                                    const QString& nonce, qint64 timestamp);

// The same with a fresh random nonce and the current time.
QByteArray OAuthAuthorizationHeader(const QByteArray& method, const QUrl& url, const OAuthParams& body,
                                    const OAuthCredentials& credentials, const OAuthParams& extras = {});

// A token reply of the sign-in ("oauth_token=...&oauth_token_secret=...&..."), read by key.
struct OAuthTokenReply {
    QString token;
    QString tokenSecret;
    bool callbackConfirmed = false;
    bool IsComplete() const { return !token.isEmpty() && !tokenSecret.isEmpty(); }
};
OAuthTokenReply ParseOAuthTokenReply(const QByteArray& body);

// Splits "a=1&b=2" into decoded pairs ('+' is a space), in order.
OAuthParams DecodeFormPairs(const QByteArray& encoded);
// Encodes pairs as a form body.
QByteArray EncodeFormPairs(const OAuthParams& pairs);
