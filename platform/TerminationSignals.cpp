#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int kHandledSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = static_cast<int>(sizeof(kHandledSignals) / sizeof(kHandledSignals[0]));

// The write end the handler uses; -1 while no object is installed. A lock-free atomic is safe
// to read from a signal handler.
std::atomic<int> g_writeFd{-1};
struct sigaction g_previous[kSignalCount];

static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    const int fd = g_writeFd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const char byte = static_cast<char>(signalNumber);
        // A full pipe already holds a pending request, so a lost byte loses nothing.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (g_writeFd.load() >= 0)
        return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readFd_ = fds[0];
    writeFd_ = fds[1];
    g_writeFd.store(writeFd_);

    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::Drain);

    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume, so no other code has to cope with EINTR.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kHandledSignals[i], &action, &g_previous[i]);
    installed_ = true;
}

TerminationSignals::~TerminationSignals() {
    Uninstall();
}

void TerminationSignals::Uninstall() {
    if (installed_) {
        for (int i = 0; i < kSignalCount; ++i)
            ::sigaction(kHandledSignals[i], &g_previous[i], nullptr);
        installed_ = false;
    }
    if (writeFd_ >= 0) {
        // The handlers are gone before the pipe closes, so none writes into a reused number.
        g_writeFd.store(-1);
        ::close(writeFd_);
        writeFd_ = -1;
    }
    if (notifier_) {
        notifier_->setEnabled(false);
        delete notifier_;
        notifier_ = nullptr;
    }
    if (readFd_ >= 0) {
        ::close(readFd_);
        readFd_ = -1;
    }
}

bool TerminationSignals::Pending() const {
    if (readFd_ < 0)
        return false;
    pollfd waiting = {readFd_, POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&waiting, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (waiting.revents & POLLIN) != 0;
}

void TerminationSignals::Drain() {
    char buffer[64];
    bool received = false;
    for (;;) {
        const ssize_t count = ::read(readFd_, buffer, sizeof(buffer));
        if (count > 0) {
            received = true;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        break; // empty (EAGAIN) or closed
    }
    if (received)
        emit terminationRequested();
}
