/*
 * Sends one signed Trello request and waits for it synchronously in a local event loop. The wait
 * ends when the reply finishes, the whole-request timer fires, the body passes maxReplyBytes, or
 * the stop callback asks to end. The result is folded into a TrelloHttpReply whose transport field
 * says whether a status and body came back. The network manager is created on the first Send and
 * belongs to that thread; calls from any other thread are refused.
 */
#include "online/TrelloHttp.h"

#include "core/log/Log.h"
#include "online/SecureAddress.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The address without its query, for log lines.
QString ForLog(const QByteArray& method, const QUrl& url) {
    // The query and user info are removed from the address before it reaches the log.
    return QString::fromLatin1(method) + u' ' + url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
}

// Qt's names for an HTTP error status (400 is "invalid operation"); the reply was complete.
bool IsHttpStatusError(QNetworkReply::NetworkError error) {
    // This relies on the order of Qt's NetworkError values: from ContentAccessDenied upward they
    // name content, protocol and server errors. The two protocol errors excluded here do not stand
    // for an HTTP status.
    return error >= QNetworkReply::ContentAccessDenied && error != QNetworkReply::ProtocolUnknownError &&
           error != QNetworkReply::ProtocolFailure;
}

// How often a request that waits looks at the stop request.
constexpr int StopPollMs = 50;

} // namespace

TrelloHttp::TrelloHttp(TrelloHttpLimits limits) : limits_(limits) {}

TrelloHttp::~TrelloHttp() = default;

bool TrelloHttp::MaySendTo(const QUrl& url) {
    return IsSecureOrLoopbackAddress(url);
}

TrelloHttpReply TrelloHttp::Send(const TrelloHttpRequest& request, const OAuthCredentials& credentials) {
    TrelloHttpReply result;
    if (!MaySendTo(request.url)) {
        result.transport = TrelloTransport::Refused;
        result.problem = u"Trello request refused: not a secure address"_s;
        ::LogIt(result.problem, ForLog(request.method, request.url));
        return result;
    }
    // The manager is created lazily, so it belongs to the thread of the first Send.
    if (!manager_)
        manager_ = std::make_unique<QNetworkAccessManager>();
    // A QNetworkAccessManager may only be used from its own thread. The refused result keeps its
    // default transport and gets no status.
    if (manager_->thread() != QThread::currentThread()) {
        result.problem = u"Trello request refused: sent from another thread"_s;
        ::LogIt(result.problem, ForLog(request.method, request.url));
        return result;
    }

    QNetworkRequest net(request.url);
    net.setRawHeader("Authorization", OAuthAuthorizationHeader(request.method, request.url, request.form,
                                                               credentials, request.extras));
    net.setRawHeader("Accept", "application/json, text/plain;q=0.9");
    net.setRawHeader("Accept-Charset", "UTF-8");
    // A redirect would carry the signed header elsewhere and breaks the signature anyway.
    net.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    net.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    net.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The transfer timeout covers a stalled transfer; the whole timer below bounds the entire
    // request.
    net.setTransferTimeout(static_cast<int>(limits_.transferTimeout.count()));

    QByteArray body;
    // GET requests send no body, but their form pairs still go into the signature above.
    if (request.method != "GET") {
        body = EncodeFormPairs(request.form);
        net.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
    }
    QNetworkReply* reply = manager_->sendCustomRequest(net, request.method, body);

    QEventLoop loop;
    QTimer whole;
    whole.setSingleShot(true);
    bool wholeTimedOut = false;
    bool tooLarge = false;
    QObject::connect(&whole, &QTimer::timeout, &loop, [&] {
        wholeTimedOut = true;
        reply->abort();
    });
    // The flag makes sure the reply is aborted only once, on the first report past the limit.
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > limits_.maxReplyBytes && !tooLarge) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A stop asked for while the reply is awaited ends the request without its timeout.
    QTimer stopPoll;
    bool stopped = false;
    QObject::connect(&stopPoll, &QTimer::timeout, &loop, [&] {
        if (!stopped && stop_ && stop_()) {
            stopped = true;
            reply->abort();
        }
    });
    whole.start(limits_.wholeTimeout);
    if (stop_)
        stopPoll.start(StopPollMs);
    // The check matters: a reply that has already finished would have emitted finished before the
    // loop started, and exec would then never return. User input is held back while the loop runs.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    whole.stop();
    stopPoll.stop();

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A size abort or a stop also leaves OperationCanceledError on the reply. These two flags are
    // checked first so that those cases are not reported as timeouts.
    if (tooLarge) {
        result.transport = TrelloTransport::TooLarge;
        result.problem = u"Trello reply too large"_s;
    } else if (stopped) {
        result.transport = TrelloTransport::NetworkError;
        result.problem = u"Trello request stopped"_s;
    } else if (wholeTimedOut || error == QNetworkReply::OperationCanceledError ||
               error == QNetworkReply::TimeoutError) {
        result.transport = TrelloTransport::TimedOut;
        result.problem = u"Trello request timed out"_s;
    } else if (status.isValid() && (error == QNetworkReply::NoError || IsHttpStatusError(error))) {
        // An HTTP error status comes with its body; a transport error after the status does not.
        result.transport = TrelloTransport::Replied;
        result.status = status.toInt();
        result.body = reply->readAll();
    } else {
        result.transport = TrelloTransport::NetworkError;
        result.problem = u"Trello request failed: "_s + reply->errorString();
    }
    // Finished and out of its signals: no event loop may run again on a worker to take it later.
    delete reply;
    // Transport problems are always logged. A real reply is logged only when its status is not
    // 200.
    if (result.transport != TrelloTransport::Replied)
        ::LogIt(result.problem, ForLog(request.method, request.url));
    else if (result.status != 200)
        ::LogIt(u"Trello answered with status "_s + QString::number(result.status),
                ForLog(request.method, request.url));
    return result;
}
