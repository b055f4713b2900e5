/*
 * Keeps named secrets in the desktop keychain through QtKeychain, turning its asynchronous jobs
 * into callbacks that come on a later event-loop turn and are bounded by a timeout. Run races each
 * backend request against a timer over shared state; Read, Write and Remove map the reply to a
 * status and track whether the service seems absent, so that later calls answer at once without
 * asking.
 */
#include "platform/SecretStore.h"

#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>
#include <utility>

namespace {

// Folds QtKeychain's error codes into four results: a missing backend and an unimplemented call
// both mean no service, every other error is a plain failure, and only a read job carries a value.
KeychainReply ReplyOf(QKeychain::Job* job) {
    KeychainReply reply;
    switch (job->error()) {
    case QKeychain::NoError:
        reply.result = KeychainReply::Result::Ok;
        break;
    case QKeychain::EntryNotFound:
        reply.result = KeychainReply::Result::NotFound;
        break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        reply.result = KeychainReply::Result::NoService;
        break;
    default:
        reply.result = KeychainReply::Result::Failed;
        break;
    }
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job))
        reply.value = read->textData();
    return reply;
}

} // namespace

KeychainBackend QtKeychainBackend(QString service) {
    return [service = std::move(service)](const KeychainRequest& request, QObject* context,
                                          std::function<void(const KeychainReply&)> finished) {
        QKeychain::Job* job = nullptr;
        switch (request.kind) {
        case KeychainRequest::Kind::Read:
            job = new QKeychain::ReadPasswordJob(service);
            break;
        case KeychainRequest::Kind::Write: {
            auto* write = new QKeychain::WritePasswordJob(service);
            write->setTextData(request.value);
            job = write;
            break;
        }
        case KeychainRequest::Kind::Remove:
            job = new QKeychain::DeletePasswordJob(service);
            break;
        }
        job->setKey(request.name);
        // The job deletes itself when it finishes, also when nobody waits for it any more.
        job->setAutoDelete(true);
        // No insecure fallback: when no keychain backend exists the job fails rather than storing
        // the secret elsewhere.
        job->setInsecureFallback(false);
        // The callback is tied to `context`, so once that object is gone a finishing job reaches
        // no one.
        QObject::connect(job, &QKeychain::Job::finished, context,
                         [finished = std::move(finished)](QKeychain::Job* done) { finished(ReplyOf(done)); });
        job->start();
    };
}

KeychainSecretStore::KeychainSecretStore(QString service, int timeoutMs)
    : KeychainSecretStore(QtKeychainBackend(std::move(service)), timeoutMs) {}

KeychainSecretStore::KeychainSecretStore(KeychainBackend backend, int timeoutMs)
    : backend_(std::move(backend)), timeoutMs_(timeoutMs) {}

void KeychainSecretStore::AnswerLater(std::function<void()> answer) {
    // Queued, so an answer given without asking the backend still reaches the caller after the
    // call returns, as a real reply would.
    QMetaObject::invokeMethod(&answers_, std::move(answer), Qt::QueuedConnection);
}

void KeychainSecretStore::Run(const KeychainRequest& request, Answer answer) {
    // `answer` runs on a later turn of the event loop when the request ends or the time is up,
    // whichever comes first; a request that ends after its time ran out is answered again, late.
    struct State {
        bool answered = false;
        bool timedOut = false;
        Answer answer;
    };
    // The timer and the reply share this state; whichever runs first sets answered, so the caller
    // hears once in time.
    const auto state = std::make_shared<State>();
    state->answer = std::move(answer);
    QTimer::singleShot(timeoutMs_, &answers_, [state] {
        if (state->answered)
            return;
        state->answered = true;
        state->timedOut = true;
        // A null reply tells the answer that time ran out.
        state->answer(nullptr, false);
    });
    QObject* context = &answers_;
    backend_(request, context, [context, state](const KeychainReply& reply) {
        // The request may end inside the call: the caller still hears of it only later.
        QMetaObject::invokeMethod(
            context,
            [state, reply] {
                if (!state->answered) {
                    state->answered = true;
                    state->answer(&reply, false);
                } else if (state->timedOut) {
                    state->timedOut = false;
                    state->answer(&reply, true);
                }
            },
            Qt::QueuedConnection);
    });
}

void KeychainSecretStore::Read(const QString& name, ReadDone done) {
    // While the service is taken as absent, every call answers Unavailable without a request; only
    // a late reply to an earlier request clears the flag.
    if (unavailable_) {
        AnswerLater([done = std::move(done)] { done(Status::Unavailable, QString()); });
        return;
    }
    Run({KeychainRequest::Kind::Read, name, {}},
        [this, done = std::move(done)](const KeychainReply* reply, bool late) {
            // A late read has no caller left to serve: it is used only to learn that the service
            // answers.
            if (late) {
                // Answered already; the service is there after all.
                if (reply->result == KeychainReply::Result::Ok ||
                    reply->result == KeychainReply::Result::NotFound)
                    unavailable_ = false;
                return;
            }
            if (reply && reply->result == KeychainReply::Result::Ok) {
                done(Status::Ok, reply->value);
                return;
            }
            if (reply && reply->result == KeychainReply::Result::NotFound) {
                done(Status::NotFound, QString());
                return;
            }
            // A timeout or a missing backend marks the service absent; a plain failure answers
            // Unavailable but leaves later calls free to try.
            if (!reply || reply->result == KeychainReply::Result::NoService)
                unavailable_ = true;
            done(Status::Unavailable, QString());
        });
}

void KeychainSecretStore::Write(const QString& name, const QString& value, Done done) {
    if (unavailable_) {
        AnswerLater([done = std::move(done)] { done(Status::Unavailable); });
        return;
    }
    Run({KeychainRequest::Kind::Write, name, value},
        [this, done = std::move(done)](const KeychainReply* reply, bool late) {
            // An Ok reply, in time or late, reaches the caller; a late Ok therefore calls done a
            // second time, after the Unavailable it got at the timeout.
            if (reply && reply->result == KeychainReply::Result::Ok) {
                // Late: its time ran out, yet it reached the service (the user first had to create
                // the keyring). The service is there after all, and the caller may take back the
                // copy it kept elsewhere.
                unavailable_ = false;
                done(Status::Ok);
                return;
            }
            if (late)
                return;
            if (!reply || reply->result == KeychainReply::Result::NoService)
                unavailable_ = true;
            done(Status::Unavailable);
        });
}

void KeychainSecretStore::Remove(const QString& name, Done done) {
    if (unavailable_) {
        AnswerLater([done = std::move(done)] { done(Status::Unavailable); });
        return;
    }
    Run({KeychainRequest::Kind::Remove, name, {}},
        [this, done = std::move(done)](const KeychainReply* reply, bool late) {
            // An entry already gone counts as removed, so NotFound answers Ok.
            const bool removed = reply && (reply->result == KeychainReply::Result::Ok ||
                                           reply->result == KeychainReply::Result::NotFound);
            if (late) {
                if (removed)
                    unavailable_ = false;
                return;
            }
            if (removed) {
                done(Status::Ok);
                return;
            }
            if (!reply || reply->result == KeychainReply::Result::NoService)
                unavailable_ = true;
            done(Status::Unavailable);
        });
}
