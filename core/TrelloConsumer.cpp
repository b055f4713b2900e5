/*
 * Names the two Trello registration entries and reads the consumer secret through the current
 * SecretStore's callback. The caller gets the value only on Ok and an empty text otherwise. A log
 * line is written when no secret service answered.
 */
#include "core/TrelloConsumer.h"

#include "core/Log.h"
#include "core/SecretStore.h"

QString TrelloApiKeyName() {
    return QStringLiteral("TrelloApiKey");
}

QString TrelloConsumerSecretName() {
    return QStringLiteral("TrelloConsumerSecret");
}

void ReadTrelloConsumerSecret(std::function<void(const QString& secret)> done) {
    SecretStore* secrets = CurrentSecretStore();
    if (!secrets) {
        done({});
        return;
    }
    secrets->Read(TrelloConsumerSecretName(),
                  [done = std::move(done)](SecretStore::Status status, const QString& value) {
                      if (status == SecretStore::Status::Unavailable)
                          LogIt(QStringLiteral("Trello: no secret service answered for the consumer secret"));
                      done(status == SecretStore::Status::Ok ? value : QString());
                  });
}
