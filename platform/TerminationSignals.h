#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into the Qt signal terminationRequested() on the thread
// that made this object, so a logout, `kill` or Ctrl+C closes the program through the same
// path as closing the main window and the running attempt is saved.
//
// The handler only writes one byte into a pipe (all a signal handler may safely do); a socket
// notifier on the other end emits the signal once the event loop runs.
//
// Connect it where the windows are wired, after the application object exists:
//
//     TerminationSignals termination;
//     QObject::connect(&termination, &TerminationSignals::terminationRequested,
//                      &mainWindow, &QWidget::close);
//
// The end of a desktop session reaches the program as QGuiApplication::commitDataRequest
// (and then aboutToQuit); the main window connects those to the same close path itself.
//
// Signal handlers are process-wide, so only one object at a time can be installed; the
// previous handlers come back when it is destroyed.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // False when another object already holds the handlers or the pipe could not be made.
    bool IsInstalled() const { return installed_; }
    // A signal has arrived and waits for the event loop. Installed before the program loads its
    // data, this lets the start-up see a request made meanwhile; asking takes nothing away.
    bool Pending() const;

signals:
    // Several signals arriving before the event loop runs give one emission.
    void terminationRequested();

private:
    void Drain();
    void Uninstall();

    int readFd_ = -1;
    int writeFd_ = -1;
    bool installed_ = false;
    QSocketNotifier* notifier_ = nullptr;
};
