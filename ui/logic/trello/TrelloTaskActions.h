#pragma once

#include "core/tasks/CheckList.h"
#include "online/TrelloMirror.h"
#include "online/TrelloReplies.h"
#include "ui/logic/pages/ChoicePageResults.h"
#include "ui/logic/panels/TaskEditorFill.h"

#include <QList>

#include <memory>
#include <optional>
#include <vector>

class TZB_Task;

// "Create tasks in Trello" is offered while signed in, for several tasks, or for one task that is
// not linked to a card yet.
bool CreateCardsOffered(const QList<TZB_Task*>& selected, bool signedIn);

inline constexpr int TrelloBoardChoiceImage = 33;

// The first box of the page that chooses where cards are created: the boards chosen for
// synchronisation, in mirror order.
QList<ChoiceItem> TrelloSyncBoardItems(const QList<TTrelloBoard>& boards);

// The write-back of a new title, or a new due date (zero clears it), to the card a task is linked to.
TTrelloWrite TitleWriteBack(const TZB_Task& task, const QString& title);
TTrelloWrite DueWriteBack(const TZB_Task& task, DateTime due);

// The write-back of a task's new plan date to its card, when the card's due date differs.
std::optional<TTrelloWrite> PlanWriteBack(const TZB_Task& task, const TTrelloCard* card);

// The check lists of a card as the task keeps them.
std::vector<std::unique_ptr<TZB_CheckList>> CheckListsFromTrello(const QList<TrelloCheckListReply>& replies);

// The card as the task editor shows it: a pill for each of its board's labels the card carries,
// in the board's label order, coloured as the colour label it maps to.
EditorTrelloCard EditorCardOf(const TTrelloCard& card, const TTrelloBoard* board);

// The card's label shown as pill `pill` of the task editor leaves the card (its colour label and
// its id), and the task loses its first colour label of that pill's colour. Answers the
// write-back of the card's remaining labels; none when the card shows no such pill.
std::optional<TTrelloWrite> TakeLabelOffCard(TZB_Task& task, TTrelloCard& card, const TTrelloBoard& board,
                                             int pill);

// A base colour label the task does not carry yet and the card's board has a label for: what the
// label callout of a Trello task offers, in the order of the callout's boxes.
struct CardLabelChoice {
    TLabelColors color = lcNone;
    QString title; // the board label's title, else the colour label's name
    bool operator==(const CardLabelChoice&) const = default;
};
QList<CardLabelChoice> CardLabelChoices(const TZB_Task& task, const TTrelloBoard& board);
// What the label callout offers a task that is not a Trello task: each base colour label it does
// not carry, by the user's title of the label, else its name.
QList<CardLabelChoice> OwnLabelChoices(const TZB_Task& task);

// The base colour label goes on the task and, through the board's label of that colour, on the
// card. Answers the write-back of the card's labels; none when the board has no such label.
std::optional<TTrelloWrite> PutLabelOnCard(TZB_Task& task, TTrelloCard& card, const TTrelloBoard& board,
                                           TLabelColors color);
