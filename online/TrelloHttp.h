#pragma once

#include "online/OAuthSigner.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

// One signed request to Trello and how it ended.
struct TrelloHttpRequest {
    QByteArray method = "GET";
    QUrl url;
    OAuthParams form;   // body parameters of a PUT or POST, sent form-encoded
    OAuthParams extras; // oauth_callback / oauth_verifier of the sign-in steps
};

enum class TrelloTransport {
    Replied,      // a status arrived with the whole body
    Refused,      // the address is not one we send credentials to
    NetworkError, // no connection, TLS failure, reset, closed before the end
    TimedOut,     // nothing arrived for the transfer timeout, or the whole time ran out
    TooLarge,     // the reply grew past the limit
};

struct TrelloHttpReply {
    TrelloTransport transport = TrelloTransport::NetworkError;
    int status = 0;
    QByteArray body;
    QString problem; // short English phrase for the log; never carries credentials
};

struct TrelloHttpLimits {
    std::chrono::milliseconds transferTimeout{30000}; // no byte for this long ends the request
    std::chrono::milliseconds wholeTimeout{30000};    // nor does a reply that trickles on last longer
    qint64 maxReplyBytes = 64LL * 1024 * 1024;
};

// Sends requests and waits for each in a local event loop, so it serves the thread that made it:
// the worker has its own, the window's thread another. One request at a time.
class TrelloHttp {
public:
    explicit TrelloHttp(TrelloHttpLimits limits = {});
    ~TrelloHttp();
    TrelloHttp(const TrelloHttp&) = delete;
    TrelloHttp& operator=(const TrelloHttp&) = delete;

    TrelloHttpReply Send(const TrelloHttpRequest& request, const OAuthCredentials& credentials);
    // Asked while a reply is awaited (the worker's stop flag): true ends the request at once, as a
    // network error.
    void SetStop(std::function<bool()> stop) { stop_ = std::move(stop); }

    // https, or plain http to a loopback host (the tests' fake server).
    static bool MaySendTo(const QUrl& url);

private:
    TrelloHttpLimits limits_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::function<bool()> stop_;
};
