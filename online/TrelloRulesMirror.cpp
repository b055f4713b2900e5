/*
 * Gives the rules a fixed snapshot of the Trello client's boards. The boards are converted to
 * settings records, and the base lookup answers from those records. The ids of cards that carry
 * the signed-in member are collected at the same moment, so later changes to the client are not
 * seen.
 */
#include "online/TrelloRulesMirror.h"

#include "core/trello/TrelloAddress.h"
#include "online/TrelloClient.h"
#include "online/TrelloMirror.h"

namespace {

TrelloMirrorRecord BoardsOf(const TQVL_Trello& client) {
    TrelloMirrorRecord mirror;
    for (const TTrelloBoard& board : client.BoardsList())
        mirror.boards.append(ToRecord(board));
    return mirror;
}

} // namespace

TrelloClientRulesMirror::TrelloClientRulesMirror(const TQVL_Trello& client)
    : TrelloMirrorLookup(BoardsOf(client)) {
    for (const TTrelloBoard& board : client.BoardsList()) {
        for (const TTrelloCard& card : board.Cards) {
            // Membership is decided here, once, against the user id the client has now.
            if (card.MeInCard(client.UserID()))
                memberCards_.insert(card.ID);
        }
    }
}

const TrelloCardRecord* TrelloClientRulesMirror::FindCardByLink(const QString& link) const {
    // Text that is not a card link finds nothing, even if the base lookup would match it.
    return IsTrelloCardLink(link) ? TrelloMirrorLookup::FindCardByLink(link) : nullptr;
}

bool TrelloClientRulesMirror::MeInCard(const TrelloCardRecord& card) const {
    return memberCards_.contains(card.id);
}
