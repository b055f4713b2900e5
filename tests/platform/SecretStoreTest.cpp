#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Status = SecretStore::Status;

constexpr int TimeoutMs = 1000;

QString UnusedService() {
    return u"ZorbatikTest-"_s + QString::number(QRandomGenerator::global()->generate());
}

// Runs the test's own event loop until the answer has come or the store's time is well over.
template <typename T> bool AwaitAnswer(const std::optional<T>& answer) {
    QDeadlineTimer deadline(TimeoutMs + 2000);
    while (!answer && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return answer.has_value();
}

Status ReadNow(KeychainSecretStore& store, const QString& name, QString& value) {
    std::optional<Status> status;
    store.Read(name, [&status, &value](Status answer, const QString& text) {
        status = answer;
        value = text;
    });
    EXPECT_TRUE(AwaitAnswer(status));
    return status.value_or(Status::Unavailable);
}

template <typename Call> Status CallNow(Call&& call) {
    std::optional<Status> status;
    call([&status](Status answer) { status = answer; });
    EXPECT_TRUE(AwaitAnswer(status));
    return status.value_or(Status::Unavailable);
}

// The service may take seconds or prompt the user: a call returns at once, runs no event loop
// of its own (other timers wait their turn) and answers later on the asking thread.
TEST(KeychainSecretStore, AnswersLaterWithoutRunningTheEventLoopInsideTheCall) {
    EnsureCoreApplication();
    KeychainSecretStore store(UnusedService(), TimeoutMs);
    bool timerFired = false;
    const QObject timerScope;
    QTimer::singleShot(0, &timerScope, [&timerFired] { timerFired = true; });

    std::optional<Status> status;
    QThread* answeredOn = nullptr;
    store.Read(u"probe"_s, [&status, &answeredOn](Status answer, const QString& value) {
        status = answer;
        answeredOn = QThread::currentThread();
        EXPECT_TRUE(value.isEmpty());
    });

    EXPECT_FALSE(timerFired) << "an event loop ran inside the call";
    EXPECT_FALSE(status.has_value()) << "answered inside the call";
    ASSERT_TRUE(AwaitAnswer(status));
    EXPECT_EQ(answeredOn, QThread::currentThread());
    EXPECT_NE(*status, Status::Ok) << "nothing was stored under this name";
}

// Whether a secret service runs here depends on the machine; either way every call is answered
// in bounded time, and a store found unavailable stays so without asking again.
TEST(KeychainSecretStore, AnswersInBoundedTimeWithOrWithoutAService) {
    EnsureCoreApplication();
    KeychainSecretStore store(UnusedService(), TimeoutMs);
    const QString name = u"probe"_s;
    QElapsedTimer elapsed;
    elapsed.start();
    const Status written = CallNow([&](SecretStore::Done done) { store.Write(name, u"value Ж"_s, done); });
    EXPECT_LT(elapsed.elapsed(), TimeoutMs + 1000);

    QString value = u"left over"_s;
    if (written == Status::Ok) {
        EXPECT_EQ(ReadNow(store, name, value), Status::Ok);
        EXPECT_EQ(value, u"value Ж"_s);
        EXPECT_EQ(CallNow([&](SecretStore::Done done) { store.Remove(name, done); }), Status::Ok);
        EXPECT_EQ(ReadNow(store, name, value), Status::NotFound);
        EXPECT_EQ(CallNow([&](SecretStore::Done done) { store.Remove(name, done); }), Status::Ok)
            << "removing nothing is fine";
        return;
    }
    EXPECT_EQ(written, Status::Unavailable);
    EXPECT_EQ(ReadNow(store, name, value), Status::Unavailable);
    EXPECT_TRUE(value.isEmpty());
    if (store.KnownUnavailable()) {
        elapsed.restart();
        std::optional<Status> status;
        store.Write(name, u"x"_s, [&status](Status answer) { status = answer; });
        EXPECT_FALSE(status.has_value()) << "also a known answer comes later";
        ASSERT_TRUE(AwaitAnswer(status));
        EXPECT_EQ(*status, Status::Unavailable);
        // Well short of the timeout the first answer waited, however loaded the machine.
        EXPECT_LT(elapsed.elapsed(), TimeoutMs / 2);
    }
}

// A service that keeps each request until the test ends it, as one does while it shows the user a
// prompt (to create the keyring, say).
class HeldBackend {
public:
    KeychainBackend Function() {
        return [this](const KeychainRequest& request, QObject* context,
                      std::function<void(const KeychainReply&)> finished) {
            held_.push_back({request, QPointer<QObject>(context), std::move(finished)});
        };
    }
    std::size_t Count() const { return held_.size(); }
    const KeychainRequest& At(std::size_t index) const { return held_.at(index).request; }
    void End(std::size_t index, KeychainReply::Result result) {
        Held& held = held_.at(index);
        if (held.context)
            held.finished(KeychainReply{result, {}});
    }

private:
    struct Held {
        KeychainRequest request;
        QPointer<QObject> context;
        std::function<void(const KeychainReply&)> finished;
    };
    std::vector<Held> held_;
};

void Settle() {
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
}

// A write the service ends only after the store's time ran out (the user first had to create the
// keyring) has still reached the service: its caller hears so after the unavailable answer, and
// the service, there after all, is asked again. Reads and removals are answered once.
TEST(KeychainSecretStore, AWriteThatLandsAfterItsTimeIsToldAndTheServiceIsAskedAgain) {
    EnsureCoreApplication();
    HeldBackend service;
    KeychainSecretStore store(service.Function(), 0);
    std::vector<Status> written;
    store.Write(u"secret"_s, u"s3cret"_s, [&written](Status answer) { written.push_back(answer); });
    std::vector<Status> read;
    store.Read(u"other"_s, [&read](Status answer, const QString&) { read.push_back(answer); });
    Settle();
    EXPECT_EQ(written, std::vector<Status>{Status::Unavailable});
    EXPECT_EQ(read, std::vector<Status>{Status::Unavailable});
    EXPECT_TRUE(store.KnownUnavailable());

    service.End(0, KeychainReply::Result::Ok);
    service.End(1, KeychainReply::Result::Ok);
    Settle();
    EXPECT_EQ(written, (std::vector<Status>{Status::Unavailable, Status::Ok}));
    EXPECT_EQ(read, std::vector<Status>{Status::Unavailable}) << "a read is answered once";
    EXPECT_FALSE(store.KnownUnavailable());

    // A write the service refuses late is answered once.
    std::vector<Status> refused;
    store.Write(u"token"_s, u"t0ken"_s, [&refused](Status answer) { refused.push_back(answer); });
    ASSERT_EQ(service.Count(), 3u) << "asked of the service, not answered at once";
    EXPECT_EQ(service.At(2).name, u"token"_s);
    Settle();
    service.End(2, KeychainReply::Result::Failed);
    Settle();
    EXPECT_EQ(refused, std::vector<Status>{Status::Unavailable});
}

} // namespace
