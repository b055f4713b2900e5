#pragma once

#include <QString>

#include <functional>

// The application's registration with Trello: the API key is a setting of the settings file
// (section "Main"), the consumer secret is kept in the secret service, or scrambled in the
// settings file where no service took it. Neither has a built-in value; the user enters both.

QString TrelloApiKeyName();         // "TrelloApiKey"
QString TrelloConsumerSecretName(); // "TrelloConsumerSecret", in the secret service
QString TrelloSecretInFileName();   // "TrelloSecret", in the settings file

// Reads the consumer secret; `done` gets it, or an empty text when it is missing or no secret
// service answered. Without a secret service `done` runs at once.
void ReadTrelloConsumerSecret(std::function<void(const QString& secret)> done);

// Keeps the consumer secret in the secret service; `done` gets true once the service holds it,
// false when there is none or it failed (the caller then keeps it in the settings file). Without
// a secret service `done` runs at once.
void KeepTrelloConsumerSecret(const QString& secret, std::function<void(bool kept)> done);

// Forgets the consumer secret kept in the secret service; a failure is logged.
void ForgetTrelloConsumerSecret();
