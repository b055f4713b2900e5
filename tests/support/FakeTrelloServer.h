/*
 * Runs a fake Trello HTTP service on loopback for tests: LoopbackHttpServer hands each parsed
 * request to Handle on the server's thread, which checks its HMAC-SHA1 OAuth signature, records it
 * and answers from the scripted routes or with 404. Routes, known token secrets, the refusal
 * switch and the request log are shared with the test's thread and guarded by mutex_.
 * FakeTrelloMember gives tests one consumer and one signed-in token to set up both server and
 * client with.
 */
#pragma once

#include "online/TrelloAddresses.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <utility>

// The API key of the tests' consumer and the token of their signed-in member.
struct FakeTrelloMember {
    static constexpr const char* kKey = "c0ffee11key";
    static constexpr const char* kConsumerSecret = "consumer5ecret";
    static constexpr const char* kToken = "acce55token";
    static constexpr const char* kTokenSecret = "token5ecret";
};

// A small Trello stand-in on 127.0.0.1 for tests. It runs on a thread of its own, answers
// scripted routes, records every request and checks each request's OAuth signature with its own
// reading of the protocol (nothing of the product's signer).
class FakeTrelloServer {
public:
    enum class Behaviour {
        Reply,         // status and body at once
        Hang,          // reads the request and never answers
        CloseMidReply, // announces a longer body, sends a part and closes
        Trickle,       // headers, then a byte now and then, forever
    };

    struct Route {
        int status = 200;
        QByteArray body;
        Behaviour behaviour = Behaviour::Reply;
    };

    // The decoded parameters are kept even when the signature check stops partway, so a test can
    // see what the client sent.
    struct Request : LoopbackHttpServer::Request {
        QHash<QString, QString> oauth; // the Authorization header's parameters, decoded
        bool signatureValid = false;
    };

    FakeTrelloServer(QString consumerKey, QString consumerSecret)
        : consumerKey_(std::move(consumerKey)), consumerSecret_(std::move(consumerSecret)) {}

    FakeTrelloServer(const FakeTrelloServer&) = delete;
    FakeTrelloServer& operator=(const FakeTrelloServer&) = delete;

    // The first URL is the loopback origin itself and the second adds /1, so a client given these
    // reaches this server.
    TrelloAddresses Addresses() const {
        const QString base = server_.Origin();
        return {QUrl(base), QUrl(base + QStringLiteral("/1"))};
    }

    // A route: method and path (without the query) to its answer.
    void SetRoute(const QByteArray& method, const QByteArray& path, Route route) {
        QMutexLocker lock(&mutex_);
        // The key is the method, a space and the path, so a later route for the same pair replaces
        // the earlier one.
        routes_.insert(method + ' ' + path, std::move(route));
    }
    void SetRoute(const QByteArray& method, const QByteArray& path, int status, const QByteArray& body) {
        SetRoute(method, path, Route{status, body, Behaviour::Reply});
    }

    // Answers every request whose signature does not check out with 401, as Trello does for a
    // wrong key or secret.
    void RefuseBadSignatures(bool refuse) {
        QMutexLocker lock(&mutex_);
        refuseBadSignatures_ = refuse;
    }

    // Tokens the server has handed out, so their requests can be checked.
    void KnowToken(const QString& token, const QString& secret) {
        QMutexLocker lock(&mutex_);
        tokenSecrets_.insert(token, secret);
    }

    QList<Request> Requests() const {
        QMutexLocker lock(&mutex_);
        return requests_;
    }
    int CountOf(const QByteArray& method, const QByteArray& path) const {
        const QList<Request> all = Requests();
        return static_cast<int>(std::count_if(all.cbegin(), all.cend(), [&](const Request& request) {
            return request.method == method && request.path == path;
        }));
    }
    void ClearRequests() {
        QMutexLocker lock(&mutex_);
        requests_.clear();
    }

    // RFC 3986 encoding, written out here on purpose.
    static QByteArray Encode(const QByteArray& utf8) {
        static const char hex[] = "0123456789ABCDEF";
        QByteArray out;
        for (const char c : utf8) {
            const auto u = static_cast<unsigned char>(c);
            // Only unreserved ASCII letters, digits and - . _ ~ pass; every other byte, each byte
            // of a multi-byte UTF-8 character included, becomes % and two upper-case hex digits,
            // e.g. space gives %20 and the bytes C3 A9 give %C3%A9.
            if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                u == '.' || u == '_' || u == '~') {
                out += c;
            } else {
                out += '%';
                out += hex[u >> 4];
                out += hex[u & 15];
            }
        }
        return out;
    }

private:
    static QByteArray Decode(QByteArray part) {
        // Form decoding: + stands for a space and is replaced before percent escapes are undone,
        // so a+b%2B decodes to "a b+".
        part.replace('+', ' ');
        return QByteArray::fromPercentEncoding(part);
    }

    static QList<std::pair<QByteArray, QByteArray>> Pairs(const QByteArray& text) {
        QList<std::pair<QByteArray, QByteArray>> pairs;
        for (const QByteArray& part : text.split('&')) {
            // Empty pieces from && or a trailing & are skipped; a piece without = is a name with
            // an empty value.
            if (part.isEmpty())
                continue;
            const qsizetype eq = part.indexOf('=');
            pairs.append(eq < 0 ? std::pair{Decode(part), QByteArray()}
                                : std::pair{Decode(part.left(eq)), Decode(part.mid(eq + 1))});
        }
        return pairs;
    }

    void Check(Request& request) const {
        // A missing header or another scheme leaves signatureValid false and no OAuth parameters
        // recorded.
        QByteArray header = request.headers.value("authorization");
        if (!header.startsWith("OAuth "))
            return;
        QList<std::pair<QByteArray, QByteArray>> params;
        // Each item must read name="value"; the value is taken from eq+2 with length size-eq-3 to
        // cut the quotes, e.g. a="b" (size 5, eq 1) gives b. A malformed item stops the check,
        // keeping the parameters read so far.
        for (QByteArray item : header.mid(6).split(',')) {
            item = item.trimmed();
            const qsizetype eq = item.indexOf('=');
            if (eq < 0 || !item.endsWith('"') || item.at(eq + 1) != '"')
                return;
            const QByteArray name = QByteArray::fromPercentEncoding(item.left(eq));
            const QByteArray value = QByteArray::fromPercentEncoding(item.mid(eq + 2, item.size() - eq - 3));
            request.oauth.insert(QString::fromUtf8(name), QString::fromUtf8(value));
            // oauth_signature and realm stay out of the signature base, as OAuth 1.0 requires.
            if (name != "oauth_signature" && name != "realm")
                params.append({name, value});
        }
        if (request.oauth.value(QStringLiteral("oauth_consumer_key")) != consumerKey_ ||
            request.oauth.value(QStringLiteral("oauth_signature_method")) != QStringLiteral("HMAC-SHA1"))
            return;
        QString tokenSecret;
        const QString token = request.oauth.value(QStringLiteral("oauth_token"));
        // A request carrying a token is checked only if the token was made known; without one the
        // token secret stays empty. Locking here works because Handle calls Check before it takes
        // the mutex.
        if (!token.isEmpty()) {
            QMutexLocker lock(&mutex_);
            if (!tokenSecrets_.contains(token))
                return;
            tokenSecret = tokenSecrets_.value(token);
        }
        // Query and form parameters join the header ones in the base; a body of another content
        // type is not signed.
        const qsizetype mark = request.target.indexOf('?');
        if (mark >= 0)
            params += Pairs(request.target.mid(mark + 1));
        if (request.headers.value("content-type").startsWith("application/x-www-form-urlencoded"))
            params += Pairs(request.body);
        QList<QByteArray> encoded;
        for (const auto& [name, value] : params)
            encoded.append(Encode(name) + '=' + Encode(value));
        std::sort(encoded.begin(), encoded.end());
        const QByteArray address = "http://127.0.0.1:" + QByteArray::number(server_.Port()) + request.path;
        const QByteArray base = request.method + '&' + Encode(address) + '&' + Encode(encoded.join('&'));
        // The & between the two secrets stays even without a token, so consumer secret s gives the
        // key s&.
        const QByteArray key = Encode(consumerSecret_.toUtf8()) + '&' + Encode(tokenSecret.toUtf8());
        const QByteArray expected =
            QMessageAuthenticationCode::hash(base, key, QCryptographicHash::Sha1).toBase64();
        request.signatureValid =
            expected == request.oauth.value(QStringLiteral("oauth_signature")).toLatin1();
    }

    void Handle(QTcpSocket& socket, const LoopbackHttpServer::Request& received) {
        // The received request is copied into the base part, starting with no OAuth parameters and
        // an invalid signature.
        Request request{received, {}, false};
        Check(request);
        Route route{404, QByteArray("not found"), Behaviour::Reply};
        {
            QMutexLocker lock(&mutex_);
            // Recorded before any answer, so hanging and cut-off requests also show in Requests.
            requests_.append(request);
            route = routes_.value(request.method + ' ' + request.path, route);
            // Refusal overrides even a scripted route, a Hang included.
            if (refuseBadSignatures_ && !request.signatureValid)
                route = Route{401, QByteArray("invalid signature"), Behaviour::Reply};
        }
        const QByteArray head = LoopbackHttpServer::Head(route.status, "application/json");
        switch (route.behaviour) {
        case Behaviour::Hang:
            return;
        case Behaviour::Reply:
            LoopbackHttpServer::Reply(socket, head, route.body);
            return;
        case Behaviour::CloseMidReply:
            LoopbackHttpServer::CloseMidReply(socket, head, route.body);
            return;
        case Behaviour::Trickle:
            LoopbackHttpServer::Trickle(socket, head, "[");
            return;
        }
    }

    QString consumerKey_;
    QString consumerSecret_;
    mutable QMutex mutex_;
    QHash<QByteArray, Route> routes_;
    QHash<QString, QString> tokenSecrets_;
    bool refuseBadSignatures_ = false;
    QList<Request> requests_;
    // Last, so it stops before the routes and records it uses go.
    LoopbackHttpServer server_{
        [this](QTcpSocket& socket, const LoopbackHttpServer::Request& request) { Handle(socket, request); }};
};
