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
        const std::function<void()> answer = waiting_.takeFirst();
        answer();
        return true;
    }
    // Answers every request, also those the answers make.
    void AnswerAll() {
        while (AnswerOne()) {
        }
    }

    void Read(const QString& name, ReadDone done) override {
        ++reads;
        waiting_.append([this, name, done] {
            if (!available)
                done(Status::Unavailable, QString());
            else if (!secrets.contains(name))
                done(Status::NotFound, QString());
            else
                done(Status::Ok, secrets.value(name));
        });
    }
    void Write(const QString& name, const QString& value, Done done) override {
        ++writes;
        waiting_.append([this, name, value, done] {
            if (!available) {
                done(Status::Unavailable);
                return;
            }
            secrets.insert(name, value);
            done(Status::Ok);
        });
    }
    void Remove(const QString& name, Done done) override {
        ++removes;
        waiting_.append([this, name, done] {
            if (!available) {
                done(Status::Unavailable);
                return;
            }
            secrets.remove(name);
            done(Status::Ok);
        });
    }

private:
    QList<std::function<void()>> waiting_;
};
