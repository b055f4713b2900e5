/*
 * Keeps the mirror of Trello boards, lists, labels and cards, finds cards by short link, maps
 * label ids to label colors, and converts a board to and from its stored record. A label's color
 * is fixed when it is built. Each card's color labels are derived from its board's labels. When a
 * board is rebuilt from a record, those colors are worked out again from the record's labels
 * rather than read from the stored copy.
 */
#include "online/TrelloMirror.h"

#include "core/text/DateHelpers.h"
#include "core/trello/TrelloAddress.h"

// The color is stored lowercased, and ZB_Label is derived from that stored member, so "Red" and
// "red" give the same label color.
TTrelloLabels::TTrelloLabels(const QString& nID, const QString& nTitle, const QString& nColor,
                             const QString& nBoardID)
    : ID(nID), Title(nTitle), Color(nColor.toLower()), BoardID(nBoardID),
      ZB_Label(TrelloColorToLabel(Color)) {}

TTrelloCard TTrelloCard::CreateFast(const QString& nID, const QString& nBoard, const QString& nTitle,
                                    const QString& nLink, const QString& nListID, DateTime nDT) {
    TTrelloCard card;
    card.ID = nID;
    card.BoardID = nBoard;
    card.Title = nTitle;
    card.ShortLink = nLink;
    card.ListID = nListID;
    card.DateDue = TruncToMinutes(nDT);
    return card;
}

bool TTrelloCard::MeInCard(const QString& userID) const {
    // An empty user id never matches, even if Members holds an empty entry.
    return !userID.isEmpty() && !Members.isEmpty() && Members.contains(userID);
}

QString GetCardId(const QString& nShortLink) {
    // Takes the text after the last '/'; with no slash, lastIndexOf gives -1 and mid(0) keeps the
    // whole string: "a/b/xyz" and "xyz" both give "xyz".
    return nShortLink.mid(nShortLink.lastIndexOf(u'/') + 1);
}

const TTrelloCard* TTrelloBoard::FindCardByShortLink(const QString& WhatLink) const {
    const QString rest = CardShortLinkOf(WhatLink);
    // Returning early on an empty short link keeps a card with an empty ShortLink from matching a
    // link that cannot be read.
    if (rest.isEmpty())
        return nullptr;
    for (const TTrelloCard& card : Cards) {
        if (card.ShortLink == rest)
            return &card;
    }
    return nullptr;
}

TTrelloCard* TTrelloBoard::FindCardByShortLink(const QString& WhatLink) {
    // Reuses the const search, so both overloads always find the same card.
    return const_cast<TTrelloCard*>(std::as_const(*this).FindCardByShortLink(WhatLink));
}

std::optional<TLabelColors> TTrelloBoard::GetLabelByID(const QString& WhatId) const {
    for (const TTrelloLabels& label : Labels) {
        if (label.ID == WhatId)
            return label.ZB_Label;
    }
    return std::nullopt;
}

// Follows the board's label order and drops ids the board lacks: with labels A,B and ids [B,A] it
// gives A,B, while ColorLabelsInCardOrder gives B,A.
QList<TLabelColors> TTrelloBoard::ColorLabelsOf(const QStringList& labelIds) const {
    QList<TLabelColors> colors;
    for (const TTrelloLabels& label : Labels) {
        if (labelIds.contains(label.ID))
            colors.append(label.ZB_Label);
    }
    return colors;
}

QList<TLabelColors> TTrelloBoard::ColorLabelsInCardOrder(const QStringList& labelIds) const {
    QList<TLabelColors> colors;
    for (const QString& id : labelIds) {
        if (const std::optional<TLabelColors> color = GetLabelByID(id))
            colors.append(*color);
    }
    return colors;
}

TrelloBoardRecord ToRecord(const TTrelloBoard& board) {
    TrelloBoardRecord record;
    record.id = board.ID;
    record.title = board.Title;
    record.activeSync = board.ActiveSync;
    for (const TTrelloLists& list : board.Lists)
        record.lists.append(TrelloListRecord{list.ID, list.Title});
    for (const TTrelloLabels& label : board.Labels)
        record.labels.append(TrelloLabelRecord{label.ID, label.Title, label.Color});
    for (const TTrelloCard& card : board.Cards) {
        TrelloCardRecord cached;
        cached.id = card.ID;
        cached.boardId = board.ID;
        cached.title = card.Title;
        cached.shortLink = card.ShortLink;
        cached.listId = card.ListID;
        cached.dateDue = card.DateDue;
        cached.labels = card.Labels;
        cached.archived = card.Archived;
        cached.colorLabels = card.ZB_Labels;
        record.cards.append(cached);
    }
    return record;
}

TTrelloBoard FromRecord(const TrelloBoardRecord& record) {
    TTrelloBoard board;
    board.ID = record.id;
    board.Title = record.title;
    board.ActiveSync = record.activeSync;
    for (const TrelloListRecord& list : record.lists)
        board.Lists.append(TTrelloLists{list.id, list.title, record.id});
    for (const TrelloLabelRecord& label : record.labels)
        board.Labels.append(TTrelloLabels(label.id, label.title, label.color, record.id));
    for (const TrelloCardRecord& cached : record.cards) {
        // CreateFast truncates the cached due date to whole minutes again.
        TTrelloCard card = TTrelloCard::CreateFast(cached.id, record.id, cached.title, cached.shortLink,
                                                   cached.listId, cached.dateDue);
        card.Labels = cached.labels;
        card.Archived = cached.archived;
        // Recomputed from the labels appended just above, so the label loop must run before the
        // card loop; the record's colorLabels are not read.
        card.ZB_Labels = board.ColorLabelsOf(card.Labels);
        board.Cards.append(card);
    }
    return board;
}
