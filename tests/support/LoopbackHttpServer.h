#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

// A small HTTP server on 127.0.0.1 for tests, on a thread of its own. It reads each request (request
// line, headers, a body of Content-Length bytes) and hands it to the owner's handler on the server's
// thread, which answers on the socket with the helpers below, or leaves it hanging.
class LoopbackHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    // Runs on the server's thread.
    using Handler = std::function<void(QTcpSocket& socket, const Request& request)>;

    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)), thread_(*this) {
        thread_.start();
        // The port comes back through a standard mutex, which ThreadSanitizer sees; Qt's own
        // hand-over (a blocking queued call) it cannot, and reports as a race.
        std::unique_lock lock(mutex_);
        listening_.wait(lock, [this] { return started_; });
    }

    ~LoopbackHttpServer() {
        thread_.quit();
        thread_.wait();
    }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    quint16 Port() const {
        std::lock_guard lock(mutex_);
        return port_;
    }
    QString Origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }

    // The status line and the Content-Type header; more header lines may be appended.
    static QByteArray Head(int status, const QByteArray& contentType) {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType + "\r\n";
    }

    // The length and the whole body at once.
    static void Reply(QTcpSocket& socket, const QByteArray& head, const QByteArray& body) {
        socket.write(head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

    // Announces a longer body than `body`, sends `body` and closes.
    static void CloseMidReply(QTcpSocket& socket, const QByteArray& head, const QByteArray& body) {
        socket.write(head + "Content-Length: " + QByteArray::number(body.size() * 2 + 10) + "\r\n\r\n" +
                     body);
        socket.flush();
        socket.disconnectFromHost();
    }

    // Announces a huge body, sends `start`, then a byte now and then, forever.
    static void Trickle(QTcpSocket& socket, const QByteArray& head, const QByteArray& start) {
        socket.write(head + "Content-Length: 100000000\r\n\r\n" + start);
        auto* timer = new QTimer(&socket);
        QObject::connect(timer, &QTimer::timeout, &socket, [&socket] { socket.write(" "); });
        timer->start(20);
    }

    // No length, then bytes as fast as the socket takes them, forever.
    static void Endless(QTcpSocket& socket, const QByteArray& head) {
        socket.write(head + "Connection: close\r\n\r\n");
        const QByteArray chunk(16 * 1024, 'x');
        auto* timer = new QTimer(&socket);
        QObject::connect(timer, &QTimer::timeout, &socket, [&socket, chunk] {
            if (socket.bytesToWrite() < 4 * chunk.size())
                socket.write(chunk);
        });
        timer->start(0);
    }

private:
    // The server is made, run and ended on this thread alone.
    class ServerThread final : public QThread {
    public:
        explicit ServerThread(LoopbackHttpServer& owner) : owner_(owner) {}

    protected:
        void run() override {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost, 0);
            QObject::connect(&server, &QTcpServer::newConnection, &server,
                             [this, &server] { owner_.Accept(server); });
            {
                std::lock_guard lock(owner_.mutex_);
                owner_.port_ = server.serverPort();
                owner_.started_ = true;
            }
            owner_.listening_.notify_all();
            exec();
        }

    private:
        LoopbackHttpServer& owner_;
    };

    void Accept(QTcpServer& server) {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto* buffer = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                Request request;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.target = first.value(1);
                const qsizetype mark = request.target.indexOf('?');
                request.path = mark < 0 ? request.target : request.target.left(mark);
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const qsizetype colon = lines[i].indexOf(':');
                    if (colon > 0)
                        request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                               lines[i].mid(colon + 1).trimmed());
                }
                const qsizetype length = request.headers.value("content-length").toLongLong();
                if (buffer->size() < end + 4 + length)
                    return;
                request.body = buffer->mid(end + 4, length);
                buffer->remove(0, end + 4 + length);
                handler_(*socket, request);
            });
        }
    }

    Handler handler_;
    mutable std::mutex mutex_;
    std::condition_variable listening_;
    bool started_ = false;
    quint16 port_ = 0;
    ServerThread thread_; // last: it starts with everything above in place
};
