#pragma once

#include "core/settings/SecretStore.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// A secret service that answers only when the test says so, as a real one answers through the
// event loop, maybe seconds later. It counts every request; `available` as it stands when the
// answer is given decides it.
class FakeSecretStore final : public SecretStore {
public:
    bool available = true;
    QHash<QString, QString> secrets;
    int reads = 0;
    int writes = 0;
    int removes = 0;

    int Requests() const { return reads + writes + removes; }
    qsizetype Waiting() const { return waiting_.size(); }

    // Answers the oldest request; false when none waits.
    bool AnswerOne() {
        if (waiting_.isEmpty())
            return false;
        const Request request = waiting_.takeFirst();
        request.answer();
        return true;
    }
    // Answers every request, also those the answers make.
    void AnswerAll() {
        while (AnswerOne()) {
        }
    }
    // Answers the oldest request as unavailable, as a service does whose time ran out while it
    // shows the user a prompt (to create the keyring, say); a write is kept to land later. False
    // when none waits.
    bool TimeOutOne() {
        if (waiting_.isEmpty())
            return false;
        const Request request = waiting_.takeFirst();
        request.timeOut();
        if (request.land)
            late_.append(request.land);
        return true;
    }
    // The user has answered the prompt: the writes that ran out of time reach the secrets now and
    // are answered once more, with Ok.
    void LandLate() {
        while (!late_.isEmpty())
            late_.takeFirst()();
    }

    void Read(const QString& name, ReadDone done) override {
        ++reads;
        waiting_.append({[this, name, done] {
                             if (!available)
                                 done(Status::Unavailable, QString());
                             else if (!secrets.contains(name))
                                 done(Status::NotFound, QString());
                             else
                                 done(Status::Ok, secrets.value(name));
                         },
                         [done] { done(Status::Unavailable, QString()); },
                         {}});
    }
    void Write(const QString& name, const QString& value, Done done) override {
        ++writes;
        waiting_.append({[this, name, value, done] {
                             if (!available) {
                                 done(Status::Unavailable);
                                 return;
                             }
                             secrets.insert(name, value);
                             done(Status::Ok);
                         },
                         [done] { done(Status::Unavailable); },
                         [this, name, value, done] {
                             secrets.insert(name, value);
                             done(Status::Ok);
                         }});
    }
    void Remove(const QString& name, Done done) override {
        ++removes;
        waiting_.append({[this, name, done] {
                             if (!available) {
                                 done(Status::Unavailable);
                                 return;
                             }
                             secrets.remove(name);
                             done(Status::Ok);
                         },
                         [done] { done(Status::Unavailable); },
                         {}});
    }

private:
    struct Request {
        std::function<void()> answer;
        std::function<void()> timeOut;
        std::function<void()> land; // writes only
    };
    QList<Request> waiting_;
    QList<std::function<void()>> late_;
};
