/*
 * Builds OAuth 1.0a HMAC-SHA1 Authorization headers and reads form-encoded token replies. The
 * protocol parameters are collected first. The signature base is then built from the method, the
 * normalized address and every query, body and protocol pair, each encoded and sorted. The base is
 * signed with HMAC keyed by both encoded secrets. Only after signing is oauth_signature appended,
 * and each protocol pair is written quoted into the header. One header overload takes the nonce
 * and timestamp as arguments, so its output can be reproduced; the other draws a random nonce and
 * uses the current time.
 */
#include "online/OAuthSigner.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// '+' is turned into a space before percent-decoding, so a literal plus sent as "%2B" still
// decodes to '+' and is not read as a space.
QString FormDecode(QByteArray part) {
    part.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}

QByteArray BaseAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    QByteArray base = scheme.toLatin1() + "://" + url.host(QUrl::FullyEncoded).toLower().toLatin1();
    const int port = url.port();
    const bool defaultPort =
        port < 0 || (scheme == u"http"_s && port == 80) || (scheme == u"https"_s && port == 443);
    if (!defaultPort)
        base += ':' + QByteArray::number(port);
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty())
        path = "/";
    return base + path;
}

} // namespace

// Only letters, digits and "-._~" stay as they are. A space becomes "%20", never '+', and "é"
// becomes "%C3%A9".
QByteArray OAuthPercentEncode(const QString& text) {
    return text.toUtf8().toPercentEncoding("-._~", QByteArray(), '%');
}

OAuthParams DecodeFormPairs(const QByteArray& encoded) {
    OAuthParams pairs;
    // Empty parts, as in "a=1&&b=2" or a trailing '&', are skipped. Only the first '=' splits a
    // part, so "a=b=c" gives the value "b=c". A part with no '=' gets an empty value. Repeated
    // names are kept in order.
    for (const QByteArray& part : encoded.split('&')) {
        if (part.isEmpty())
            continue;
        const qsizetype eq = part.indexOf('=');
        if (eq < 0)
            pairs.append({FormDecode(part), QString()});
        else
            pairs.append({FormDecode(part.left(eq)), FormDecode(part.mid(eq + 1))});
    }
    return pairs;
}

QByteArray EncodeFormPairs(const OAuthParams& pairs) {
    QByteArray out;
    for (const auto& [name, value] : pairs) {
        if (!out.isEmpty())
            out += '&';
        out += OAuthPercentEncode(name) + '=' + OAuthPercentEncode(value);
    }
    return out;
}

QByteArray OAuthSignatureBase(const QByteArray& method, const QUrl& url, const OAuthParams& protocol,
                              const OAuthParams& body) {
    QList<std::pair<QByteArray, QByteArray>> encoded;
    const auto add = [&encoded](const OAuthParams& params) {
        for (const auto& [name, value] : params)
            encoded.append({OAuthPercentEncode(name), OAuthPercentEncode(value)});
    };
    // The query is decoded and then encoded again, so two addresses that escape the same query
    // differently sign alike.
    add(DecodeFormPairs(url.query(QUrl::FullyEncoded).toLatin1()));
    add(body);
    add(protocol);
    // Sorting the encoded byte pairs orders them by name and then by value, which settles the
    // order of repeated names.
    std::sort(encoded.begin(), encoded.end());
    QByteArray normalized;
    for (const auto& [name, value] : encoded) {
        if (!normalized.isEmpty())
            normalized += '&';
        normalized += name + '=' + value;
    }
    // The method is uppercased, so "get" signs as "GET". The normalized list is encoded a second
    // time as a whole, which turns its '=' and '&' into %3D and %26.
    return method.toUpper() + '&' + OAuthPercentEncode(QString::fromLatin1(BaseAddress(url))) + '&' +
           OAuthPercentEncode(QString::fromLatin1(normalized));
}

QByteArray OAuthSignature(const QByteArray& base, const QString& consumerSecret, const QString& tokenSecret) {
    // The '&' is always present. Before a token exists, a consumer secret "cs" gives the key
    // "cs&".
    const QByteArray key = OAuthPercentEncode(consumerSecret) + '&' + OAuthPercentEncode(tokenSecret);
    return QMessageAuthenticationCode::hash(base, key, QCryptographicHash::Sha1).toBase64();
}

OAuthParams OAuthProtocolParams(const OAuthCredentials& credentials, const QString& nonce, qint64 timestamp,
                                const OAuthParams& extras) {
    OAuthParams params{
        {u"oauth_consumer_key"_s, credentials.consumerKey},
        {u"oauth_nonce"_s, nonce},
        {u"oauth_signature_method"_s, u"HMAC-SHA1"_s},
        {u"oauth_timestamp"_s, QString::number(timestamp)},
        {u"oauth_version"_s, u"1.0"_s},
    };
    // oauth_token is left out while there is no token, as during the request-token step. The
    // extras come after the fixed parameters.
    if (!credentials.token.isEmpty())
        params.append({u"oauth_token"_s, credentials.token});
    params.append(extras);
    return params;
}

QByteArray OAuthAuthorizationHeader(const QByteArray& method, const QUrl& url, const OAuthParams& body,
                                    const OAuthCredentials& credentials, const OAuthParams& extras,
                                    const QString& nonce, qint64 timestamp) {
    OAuthParams protocol = OAuthProtocolParams(credentials, nonce, timestamp, extras);
    const QByteArray signature = OAuthSignature(OAuthSignatureBase(method, url, protocol, body),
                                                credentials.consumerSecret, credentials.tokenSecret);
    // oauth_signature is added only after signing, because the base string must not contain it.
    protocol.append({u"oauth_signature"_s, QString::fromLatin1(signature)});
    QByteArray header = "OAuth ";
    bool first = true;
    for (const auto& [name, value] : std::as_const(protocol)) {
        if (!first)
            header += ", ";
        first = false;
        header += OAuthPercentEncode(name) + "=\"" + OAuthPercentEncode(value) + '"';
    }
    return header;
}

QByteArray OAuthAuthorizationHeader(const QByteArray& method, const QUrl& url, const OAuthParams& body,
                                    const OAuthCredentials& credentials, const OAuthParams& extras) {
    QByteArray nonceBytes(16, Qt::Uninitialized);
    // Four random 32-bit words fill the 16 bytes, which become a 32-character hex nonce.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nonceBytes.data()), 4);
    const QString nonce = QString::fromLatin1(nonceBytes.toHex());
    return OAuthAuthorizationHeader(method, url, body, credentials, extras, nonce,
                                    QDateTime::currentSecsSinceEpoch());
}

OAuthTokenReply ParseOAuthTokenReply(const QByteArray& body) {
    OAuthTokenReply reply;
    // The body is trimmed so that a trailing newline does not end up in the last value. Only the
    // first token and the first secret are taken; later repeats are ignored.
    for (const auto& [name, value] : DecodeFormPairs(body.trimmed())) {
        if (name == u"oauth_token"_s && reply.token.isEmpty())
            reply.token = value;
        else if (name == u"oauth_token_secret"_s && reply.tokenSecret.isEmpty())
            reply.tokenSecret = value;
        else if (name == u"oauth_callback_confirmed"_s)
            reply.callbackConfirmed = value == u"true"_s;
    }
    return reply;
}
