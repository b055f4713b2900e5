#pragma once

#include "online/TrelloMirror.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The rows of the two Trello side pages: the boards chosen for synchronisation and the cards
// excluded from it. Titles are shown as plain text.

struct TrelloBoardRow {
    QString boardId;
    QString title;
    bool syncOn = false;
    bool operator==(const TrelloBoardRow&) const = default;
};

// One row per mirrored board, in mirror order.
QList<TrelloBoardRow> TrelloBoardRows(const QList<TTrelloBoard>& boards);

struct TrelloExcludedRow {
    QString link;
    QString title; // the card's title, or "No data for this card"
    bool cardKnown = false;
    bool operator==(const TrelloExcludedRow&) const = default;
};

using TrelloCardLookup = std::function<const TTrelloCard*(const QString& link)>;

// One row per excluded link, in list order.
QList<TrelloExcludedRow> TrelloExcludedRows(const QStringList& excluded, const TrelloCardLookup& findCard);

// The excluded links whose card is no longer in the mirror.
QStringList OutdatedExcludedLinks(const QStringList& excluded, const TrelloCardLookup& findCard);

// A page refreshed in place: the rows shown keep their order when their key is still there, rows
// whose key went are dropped, and new keys are appended in their own order.
QStringList RefreshedRowKeys(const QStringList& shown, const QStringList& now);
