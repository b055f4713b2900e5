#include "platform/SecretStore.h"

#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>
#include <utility>

namespace {

struct JobOutcome {
    bool finished = false; // false: no answer in time
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Starts the job; `answer` runs once, on a later turn of the event loop, when the job finishes
// or the time is up, whichever comes first. The job deletes itself when it finishes, also when
// nobody waits for it any more.
void RunJob(QKeychain::Job* job, int timeoutMs, QObject* context,
            std::function<void(const JobOutcome&)> answer) {
    const auto answered = std::make_shared<bool>(false);
    const auto once = [answered, answer = std::move(answer)](const JobOutcome& outcome) {
        if (*answered)
            return;
        *answered = true;
        answer(outcome);
    };
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, context, [context, once](QKeychain::Job* done) {
        JobOutcome outcome;
        outcome.finished = true;
        outcome.error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome.text = read->textData();
        // The job may finish inside start(): the caller still hears of it only later.
        QMetaObject::invokeMethod(
            context, [once, outcome] { once(outcome); }, Qt::QueuedConnection);
    });
    QTimer::singleShot(timeoutMs, context, [once] { once(JobOutcome{}); });
    job->start();
}

// Whether the outcome shows that no service is there to ask again.
bool NoServiceBehind(const JobOutcome& outcome) {
    return !outcome.finished || outcome.error == QKeychain::NoBackendAvailable ||
           outcome.error == QKeychain::NotImplemented;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, int timeoutMs)
    : service_(std::move(service)), timeoutMs_(timeoutMs) {}

void KeychainSecretStore::AnswerLater(std::function<void()> answer) {
    QMetaObject::invokeMethod(&answers_, std::move(answer), Qt::QueuedConnection);
}

void KeychainSecretStore::Read(const QString& name, ReadDone done) {
    if (unavailable_) {
        AnswerLater([done = std::move(done)] { done(Status::Unavailable, QString()); });
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(name);
    RunJob(job, timeoutMs_, &answers_, [this, done = std::move(done)](const JobOutcome& outcome) {
        if (outcome.finished && outcome.error == QKeychain::NoError) {
            done(Status::Ok, outcome.text);
            return;
        }
        if (outcome.finished && outcome.error == QKeychain::EntryNotFound) {
            done(Status::NotFound, QString());
            return;
        }
        if (NoServiceBehind(outcome))
            unavailable_ = true;
        done(Status::Unavailable, QString());
    });
}

void KeychainSecretStore::Write(const QString& name, const QString& value, Done done) {
    if (unavailable_) {
        AnswerLater([done = std::move(done)] { done(Status::Unavailable); });
        return;
    }
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(name);
    job->setTextData(value);
    RunJob(job, timeoutMs_, &answers_, [this, done = std::move(done)](const JobOutcome& outcome) {
        if (outcome.finished && outcome.error == QKeychain::NoError) {
            done(Status::Ok);
            return;
        }
        if (NoServiceBehind(outcome))
            unavailable_ = true;
        done(Status::Unavailable);
    });
}

void KeychainSecretStore::Remove(const QString& name, Done done) {
    if (unavailable_) {
        AnswerLater([done = std::move(done)] { done(Status::Unavailable); });
        return;
    }
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(name);
    RunJob(job, timeoutMs_, &answers_, [this, done = std::move(done)](const JobOutcome& outcome) {
        if (outcome.finished &&
            (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound)) {
            done(Status::Ok);
            return;
        }
        if (NoServiceBehind(outcome))
            unavailable_ = true;
        done(Status::Unavailable);
    });
}
