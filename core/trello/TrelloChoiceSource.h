#pragma once

#include "core/tasks/SimpleUID.h"
#include "core/trello/TrelloData.h"

#include <QList>
#include <QString>

#include <optional>

// What the Trello choice pages need of the Trello client: its boards' lists and labels, lookups
// by id, the sync timer's block and card creation.
class TrelloChoiceSource {
public:
    virtual ~TrelloChoiceSource() = default;

    // Id and title of the board, list or label with that id; empty when none is known. A label's
    // title is its own, or its colour's name when it has none.
    virtual std::optional<TZB_SimpleUID> FindBoardByID(const QString& nID) const = 0;
    virtual std::optional<TZB_SimpleUID> FindListByID(const QString& nID) const = 0;
    virtual std::optional<TZB_SimpleUID> FindLabelByID(const QString& nID) const = 0;
    // A board's lists and labels in the board's order; empty for an unknown board.
    virtual QList<TrelloListRecord> BoardLists(const QString& boardID) const = 0;
    virtual QList<TrelloLabelRecord> BoardLabels(const QString& boardID) const = 0;
    // The display text of a base colour name; empty for any other name.
    virtual QString GetColorLabelString(const QString& nNow) const = 0;
    // While blocked, the sync timer does nothing.
    virtual void SetBlockTimer(bool block) = 0;
    // Creates cards for the selected tasks in that list; reports its own result.
    virtual void WriteTasksToTrello(const QString& boardID, const QString& listID) = 0;
};

// The Trello client as the choice pages see it; null until one exists (the pages then offer no
// lists or labels and find nothing).
extern TrelloChoiceSource* TrelloChoices;
