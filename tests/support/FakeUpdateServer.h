#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QMutex>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <utility>

// A plain HTTP server on 127.0.0.1 for the version check's tests, on a thread of its own: GET
// routes by path with scripted answers, and a count of the requests per path.
class FakeUpdateServer {
public:
    enum class Behaviour {
        Reply,   // status, headers and body at once
        Hang,    // reads the request and never answers
        Endless, // a 200 without a length, then bytes as fast as the socket takes them, forever
    };

    struct Route {
        int status = 200;
        QByteArray body;
        Behaviour behaviour = Behaviour::Reply;
        QByteArray location; // a Location header (redirects)
    };

    FakeUpdateServer() {
        thread_.start();
        server_ = new QTcpServer;
        server_->moveToThread(&thread_);
        QMetaObject::invokeMethod(
            server_,
            [this] {
                server_->listen(QHostAddress::LocalHost, 0);
                port_ = server_->serverPort();
                QObject::connect(server_, &QTcpServer::newConnection, server_, [this] { Accept(); });
            },
            Qt::BlockingQueuedConnection);
    }

    ~FakeUpdateServer() {
        QMetaObject::invokeMethod(
            server_, [this] { delete server_; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    FakeUpdateServer(const FakeUpdateServer&) = delete;
    FakeUpdateServer& operator=(const FakeUpdateServer&) = delete;

    QString Url(const QByteArray& path) const {
        return QStringLiteral("http://127.0.0.1:%1").arg(port_) + QString::fromLatin1(path);
    }

    void SetRoute(const QByteArray& path, Route route) {
        QMutexLocker lock(&mutex_);
        routes_.insert(path, std::move(route));
    }
    void SetRoute(const QByteArray& path, int status, const QByteArray& body) {
        SetRoute(path, Route{status, body, Behaviour::Reply, {}});
    }

    int CountOf(const QByteArray& path) const {
        QMutexLocker lock(&mutex_);
        return counts_.value(path);
    }

private:
    void Accept() {
        while (QTcpSocket* socket = server_->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto* buffer = new QByteArray;
            QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QList<QByteArray> first = buffer->left(buffer->indexOf("\r\n")).split(' ');
                buffer->remove(0, end + 4);
                QByteArray path = first.value(1);
                if (const qsizetype mark = path.indexOf('?'); mark >= 0)
                    path.truncate(mark);
                Route route{404, QByteArray("not found"), Behaviour::Reply, {}};
                {
                    QMutexLocker lock(&mutex_);
                    counts_[path] += 1;
                    route = routes_.value(path, route);
                }
                Answer(socket, route);
            });
        }
    }

    static void Answer(QTcpSocket* socket, const Route& route) {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) +
                          " X\r\nContent-Type: application/octet-stream\r\n";
        if (!route.location.isEmpty())
            head += "Location: " + route.location + "\r\n";
        switch (route.behaviour) {
        case Behaviour::Hang:
            return;
        case Behaviour::Reply:
            socket->write(head + "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n\r\n" +
                          route.body);
            return;
        case Behaviour::Endless: {
            socket->write(head + "Connection: close\r\n\r\n");
            const QByteArray chunk(16 * 1024, 'x');
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, chunk] {
                if (socket->bytesToWrite() < 4 * chunk.size())
                    socket->write(chunk);
            });
            timer->start(0);
            return;
        }
        }
    }

    QThread thread_;
    QTcpServer* server_ = nullptr;
    quint16 port_ = 0;
    mutable QMutex mutex_;
    QHash<QByteArray, Route> routes_;
    QHash<QByteArray, int> counts_;
};
