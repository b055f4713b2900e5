#pragma once

#include "core/tasks/ColorLabel.h"
#include "core/trello/TrelloData.h"
#include "lang/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The local mirror of the member's Trello boards. Plain values: the worker builds new ones from
// replies and the window's thread swaps them in; nothing here is shared between threads.

struct TTrelloLists {
    QString ID;
    QString Title;
    QString BoardID;
};

struct TTrelloLabels {
    TTrelloLabels() = default;
    // The colour is kept in lower case and its colour label chosen from it.
    TTrelloLabels(const QString& nID, const QString& nTitle, const QString& nColor, const QString& nBoardID);

    QString ID;
    QString Title; // may be empty
    QString Color; // lower case
    QString BoardID;
    TLabelColors ZB_Label = lcPurple;
};

struct TTrelloCard {
    // A card of the card cache: due date cut to whole minutes, not archived, no description or
    // members.
    static TTrelloCard CreateFast(const QString& nID, const QString& nBoard, const QString& nTitle,
                                  const QString& nLink, const QString& nListID, DateTime nDT);

    QString ID;
    QString Title; // at most 230 characters
    QString ShortLink;
    QString Description;
    DateTime DateDue; // local time, whole minutes; zero: none
    QString BoardID;
    QString ListID;
    QStringList Labels;            // label ids
    QList<TLabelColors> ZB_Labels; // colour labels of those of the board's labels the card carries
    bool Archived = false;
    QStringList Members; // member ids
    // The reply lacked the title, carried a due date that cannot be read, or had no label list:
    // the mirror keeps what it had for that part, and a linked task keeps its own value.
    bool TitleUnknown = false;
    bool DueUnknown = false;
    bool LabelsUnknown = false;

    // The signed-in member (its id) is among the card's members.
    bool MeInCard(const QString& userID) const;
};

struct TTrelloBoard {
    QString Title;
    QString ID;
    QList<TTrelloCard> Cards;
    QList<TTrelloLabels> Labels;
    QList<TTrelloLists> Lists;
    bool ActiveSync = false;

    // The card of a link: "https://" links lose their first 21 characters (the card address
    // prefix); the rest must equal a short link exactly.
    const TTrelloCard* FindCardByShortLink(const QString& WhatLink) const;
    TTrelloCard* FindCardByShortLink(const QString& WhatLink);
    // The colour label of the board's label with that id, or none.
    std::optional<TLabelColors> GetLabelByID(const QString& WhatId) const;
    // For each of the card's label ids that a label of this board has, that label's colour label,
    // in the board's label order.
    QList<TLabelColors> ColorLabelsOf(const QStringList& labelIds) const;
    // The same in the order of the card's label ids (as a scan gives them).
    QList<TLabelColors> ColorLabelsInCardOrder(const QStringList& labelIds) const;
};

// One pending write-back of a task edit: the values captured when the user edited.
struct TTrelloWrite {
    QString TaskUID;
    QString CardUID; // the task's link
    bool TitleSet = false;
    QString TitleString;
    bool PlanToCompleteSet = false;
    DateTime PlanToCompleteDT; // local time; zero clears the due date
    bool SetLabels = false;
    QStringList LabelIDs; // the card's label ids when the edit was made

    bool HasAnything() const { return TitleSet || PlanToCompleteSet || SetLabels; }
    bool operator==(const TTrelloWrite&) const = default;
};

// The text after the last "/".
QString GetCardId(const QString& nShortLink);

// Conversions to and from the settings store's records.
TrelloBoardRecord ToRecord(const TTrelloBoard& board);
TTrelloBoard FromRecord(const TrelloBoardRecord& record);
