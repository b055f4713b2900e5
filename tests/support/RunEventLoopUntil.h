#pragma once

#include <QEventLoop>
#include <QTimer>

// Runs the event loop until `done` holds, looking every few milliseconds; a bound far beyond a
// loopback reply turns a hang into a failure. Answers false when the bound ended the wait.
template <typename Done> bool RunEventLoopUntil(Done done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    bool timedOut = false;
    QTimer::singleShot(10000, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    poll.start(5);
    loop.exec();
    return !timedOut;
}
