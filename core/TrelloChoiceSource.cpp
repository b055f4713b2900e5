/*
 * Defines the global TrelloChoices pointer, which starts out null.
 */
#include "core/TrelloChoiceSource.h"

TrelloChoiceSource* TrelloChoices = nullptr;
