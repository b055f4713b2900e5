#pragma once

#include "tests/support/LoopbackHttpServer.h"

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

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

    FakeUpdateServer() = default;
    FakeUpdateServer(const FakeUpdateServer&) = delete;
    FakeUpdateServer& operator=(const FakeUpdateServer&) = delete;

    QString Url(const QByteArray& path) const { return server_.Origin() + QString::fromLatin1(path); }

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
    void Handle(QTcpSocket& socket, const LoopbackHttpServer::Request& request) {
        Route route{404, QByteArray("not found"), Behaviour::Reply, {}};
        {
            QMutexLocker lock(&mutex_);
            counts_[request.path] += 1;
            route = routes_.value(request.path, route);
        }
        QByteArray head = LoopbackHttpServer::Head(route.status, "application/octet-stream");
        if (!route.location.isEmpty())
            head += "Location: " + route.location + "\r\n";
        switch (route.behaviour) {
        case Behaviour::Hang:
            return;
        case Behaviour::Reply:
            LoopbackHttpServer::Reply(socket, head, route.body);
            return;
        case Behaviour::Endless:
            LoopbackHttpServer::Endless(socket, head);
            return;
        }
    }

    mutable QMutex mutex_;
    QHash<QByteArray, Route> routes_;
    QHash<QByteArray, int> counts_;
    // Last, so it stops before the routes it reads go.
    LoopbackHttpServer server_{
        [this](QTcpSocket& socket, const LoopbackHttpServer::Request& request) { Handle(socket, request); }};
};
