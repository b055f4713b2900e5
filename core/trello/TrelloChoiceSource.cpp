/*
 * Defines the global choice source pointer, which starts out null.
 */
#include "core/trello/TrelloChoiceSource.h"

TrelloChoiceSource* TrelloChoices = nullptr;
