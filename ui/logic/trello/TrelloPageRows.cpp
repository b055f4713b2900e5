/*
 * Builds the rows of the Trello boards and excluded-cards pages from the mirror, finds the
 * excluded links whose card is gone, and merges key lists so a page refreshed in place keeps its
 * rows' order.
 */
#include "ui/logic/trello/TrelloPageRows.h"

#include "lang/LangTexts.h"

QList<TrelloBoardRow> TrelloBoardRows(const QList<TTrelloBoard>& boards) {
    QList<TrelloBoardRow> rows;
    rows.reserve(boards.size());
    for (const TTrelloBoard& board : boards)
        rows.append({board.ID, board.Title, board.ActiveSync});
    return rows;
}

QList<TrelloExcludedRow> TrelloExcludedRows(const QStringList& excluded, const TrelloCardLookup& findCard) {
    QList<TrelloExcludedRow> rows;
    rows.reserve(excluded.size());
    for (const QString& link : excluded) {
        // An empty lookup treats every card as unknown, giving the no-data title.
        const TTrelloCard* card = findCard ? findCard(link) : nullptr;
        rows.append({link, card ? card->Title : lng_frmMain_TrelloNoCardData, card != nullptr});
    }
    return rows;
}

QStringList OutdatedExcludedLinks(const QStringList& excluded, const TrelloCardLookup& findCard) {
    QStringList outdated;
    for (const QString& link : excluded) {
        // As in the rows, an empty lookup makes every link outdated.
        if (!findCard || !findCard(link))
            outdated.append(link);
    }
    return outdated;
}

QStringList RefreshedRowKeys(const QStringList& shown, const QStringList& now) {
    QStringList keys;
    for (const QString& key : shown) {
        // A key shown twice is kept once. Shown a,b,c and now c,d,a give a,c,d: b is dropped and d
        // is appended.
        if (now.contains(key) && !keys.contains(key))
            keys.append(key);
    }
    for (const QString& key : now) {
        if (!keys.contains(key))
            keys.append(key);
    }
    return keys;
}
