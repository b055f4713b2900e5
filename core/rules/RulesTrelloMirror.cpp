/*
 * Indexes a Trello mirror record for the rules engine. The constructor keeps the record and fills
 * hashes from ids and card short links to pointers into that kept copy. After that, each lookup is
 * one hash search, and lists and labels also answer their board's id.
 */
#include "core/rules/RulesTrelloMirror.h"

#include "core/trello/TrelloAddress.h"

// The hashes point into mirror_'s own elements, so they stay valid only while those containers are
// left unchanged.
TrelloMirrorLookup::TrelloMirrorLookup(TrelloMirrorRecord mirror) : mirror_(std::move(mirror)) {
    // The first board, list, label and card with a key wins, as a search in board order would.
    for (const TrelloBoardRecord& board : mirror_.boards) {
        if (!boardsById_.contains(board.id))
            boardsById_.insert(board.id, &board);
        for (const TrelloListRecord& list : board.lists) {
            if (!listsById_.contains(list.id))
                listsById_.insert(list.id, {&list, board.id});
        }
        for (const TrelloLabelRecord& label : board.labels) {
            if (!labelsById_.contains(label.id))
                labelsById_.insert(label.id, {&label, board.id});
        }
        for (const TrelloCardRecord& card : board.cards) {
            // Cards without a short link are left out, so no link can find them.
            if (!card.shortLink.isEmpty() && !cardsByShortLink_.contains(card.shortLink))
                cardsByShortLink_.insert(card.shortLink, &card);
        }
    }
}

const TrelloCardRecord* TrelloMirrorLookup::FindCardByLink(const QString& link) const {
    if (link.isEmpty())
        return nullptr;
    // The link is reduced to its short link; a link that yields none finds no card.
    const QString shortLink = CardShortLinkOf(link);
    if (shortLink.isEmpty())
        return nullptr;
    return cardsByShortLink_.value(shortLink, nullptr);
}

const TrelloListRecord* TrelloMirrorLookup::FindListByID(const QString& id, QString* boardId) const {
    const auto it = listsById_.constFind(id);
    // An unknown id leaves boardId untouched, so callers must rely on the null result.
    if (it == listsById_.cend())
        return nullptr;
    if (boardId)
        *boardId = it->second;
    return it->first;
}

const TrelloLabelRecord* TrelloMirrorLookup::FindLabelByID(const QString& id, QString* boardId) const {
    const auto it = labelsById_.constFind(id);
    if (it == labelsById_.cend())
        return nullptr;
    if (boardId)
        *boardId = it->second;
    return it->first;
}

const TrelloBoardRecord* TrelloMirrorLookup::FindBoardByID(const QString& id) const {
    return boardsById_.value(id, nullptr);
}

bool TrelloMirrorLookup::MeInCard(const TrelloCardRecord& /*card*/) const {
    return false;
}
