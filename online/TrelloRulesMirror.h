#pragma once

#include "core/rules/RulesTrelloMirror.h"

#include <QSet>
#include <QString>

class TQVL_Trello;

// What the rules read of the Trello client's mirror, taken once (after a scan, say): the client's
// boards with the cards the signed-in member is on. A task's link names a card only with the card
// address prefix, scheme and host in any letter case, then the short link exactly.
class TrelloClientRulesMirror final : public TrelloMirrorLookup {
public:
    explicit TrelloClientRulesMirror(const TQVL_Trello& client);

    const TrelloCardRecord* FindCardByLink(const QString& link) const override;
    bool MeInCard(const TrelloCardRecord& card) const override;

private:
    QSet<QString> memberCards_; // ids of the cards the member is on
};
