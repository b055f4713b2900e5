/*
 * The global Trello choice source, null until something assigns it.
 */
#include "ui/logic/TrelloChoiceSource.h"

TrelloChoiceSource* TrelloChoices = nullptr;
