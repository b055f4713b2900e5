#include "platform/SecretStore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <utility>

namespace {

struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Starts the job and waits for it. The job deletes itself when it finishes, also after a
// timeout, when nobody waits for it any more.
JobOutcome RunJob(QKeychain::Job* job, int timeoutMs) {
    JobOutcome outcome;
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&outcome, &loop](QKeychain::Job* done) {
        outcome.finished = true;
        outcome.error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome.text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!outcome.finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return outcome;
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, int timeoutMs)
    : service_(std::move(service)), timeoutMs_(timeoutMs) {}

SecretStore::Status KeychainSecretStore::Read(const QString& name, QString& value) {
    value.clear();
    if (unavailable_)
        return Status::Unavailable;
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(name);
    const JobOutcome outcome = RunJob(job, timeoutMs_);
    if (outcome.finished && outcome.error == QKeychain::NoError) {
        value = outcome.text;
        return Status::Ok;
    }
    if (outcome.finished && outcome.error == QKeychain::EntryNotFound)
        return Status::NotFound;
    if (!outcome.finished || outcome.error == QKeychain::NoBackendAvailable ||
        outcome.error == QKeychain::NotImplemented)
        unavailable_ = true;
    return Status::Unavailable;
}

SecretStore::Status KeychainSecretStore::Write(const QString& name, const QString& value) {
    if (unavailable_)
        return Status::Unavailable;
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(name);
    job->setTextData(value);
    const JobOutcome outcome = RunJob(job, timeoutMs_);
    if (outcome.finished && outcome.error == QKeychain::NoError)
        return Status::Ok;
    if (!outcome.finished || outcome.error == QKeychain::NoBackendAvailable ||
        outcome.error == QKeychain::NotImplemented)
        unavailable_ = true;
    return Status::Unavailable;
}

SecretStore::Status KeychainSecretStore::Remove(const QString& name) {
    if (unavailable_)
        return Status::Unavailable;
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(name);
    const JobOutcome outcome = RunJob(job, timeoutMs_);
    if (outcome.finished &&
        (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound))
        return Status::Ok;
    if (!outcome.finished || outcome.error == QKeychain::NoBackendAvailable ||
        outcome.error == QKeychain::NotImplemented)
        unavailable_ = true;
    return Status::Unavailable;
}
