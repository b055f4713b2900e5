#pragma once

#include <QString>

#include <functional>

// The application's registration with Trello: the API key is a setting of the settings file
// (section "Main"), the consumer secret is kept in the secret service. Neither has a built-in
// value; the user enters both.

QString TrelloApiKeyName();         // "TrelloApiKey"
QString TrelloConsumerSecretName(); // "TrelloConsumerSecret"

// Reads the consumer secret; `done` gets it, or an empty text when it is missing or no secret
// service answered. Without a secret service `done` runs at once.
void ReadTrelloConsumerSecret(std::function<void(const QString& secret)> done);
