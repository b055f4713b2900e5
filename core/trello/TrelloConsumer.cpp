/*
 * Names the Trello registration values and moves the consumer secret to and from the current
 * secret store. Each function first asks CurrentSecretStore; without one, it answers at once.
 * Otherwise the store's callback logs a failure and hands the caller a plain result: the text or
 * an empty one, true or false.
 */
#include "core/trello/TrelloConsumer.h"

#include "core/log/Log.h"
#include "core/settings/SecretStore.h"

QString TrelloApiKeyName() {
    return QStringLiteral("TrelloApiKey");
}

QString TrelloConsumerSecretName() {
    return QStringLiteral("TrelloConsumerSecret");
}

QString TrelloSecretInFileName() {
    return QStringLiteral("TrelloSecret");
}

void ReadTrelloConsumerSecret(std::function<void(const QString& secret)> done) {
    SecretStore* secrets = CurrentSecretStore();
    if (!secrets) {
        done({});
        return;
    }
    secrets->Read(TrelloConsumerSecretName(),
                  [done = std::move(done)](SecretStore::Status status, const QString& value) {
                      // Only an unavailable service is logged; any other status but Ok also gives
                      // an empty text, without a log line.
                      if (status == SecretStore::Status::Unavailable)
                          LogIt(QStringLiteral("Trello: no secret service answered for the consumer secret"));
                      done(status == SecretStore::Status::Ok ? value : QString());
                  });
}

void KeepTrelloConsumerSecret(const QString& secret, std::function<void(bool kept)> done) {
    SecretStore* secrets = CurrentSecretStore();
    if (!secrets) {
        done(false);
        return;
    }
    secrets->Write(TrelloConsumerSecretName(), secret, [done = std::move(done)](SecretStore::Status status) {
        if (status != SecretStore::Status::Ok)
            LogIt(QStringLiteral("Trello: the secret service did not take the consumer secret"));
        done(status == SecretStore::Status::Ok);
    });
}

void ForgetTrelloConsumerSecret() {
    SecretStore* secrets = CurrentSecretStore();
    if (!secrets)
        return;
    // The caller learns nothing of the result; a failure only reaches the log.
    secrets->Remove(TrelloConsumerSecretName(), [](SecretStore::Status status) {
        if (status != SecretStore::Status::Ok)
            LogIt(QStringLiteral("Trello: the consumer secret could not be removed from the secret service"));
    });
}
