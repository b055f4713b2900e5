#pragma once

#include "core/trello/TrelloData.h"

#include <QHash>
#include <QString>

// What the rules read of the Trello client's board mirror. The client answers over its own
// objects once it exists; until then TrelloMirrorLookup answers over the mirror's records.
class RulesTrelloMirror {
public:
    virtual ~RulesTrelloMirror() = default;
    // The card a task's link names (the card address prefix and the exact short link), or null.
    virtual const TrelloCardRecord* FindCardByLink(const QString& link) const = 0;
    // The first list / label of any board with this id, boards in order; the board's id too.
    virtual const TrelloListRecord* FindListByID(const QString& id, QString* boardId = nullptr) const = 0;
    virtual const TrelloLabelRecord* FindLabelByID(const QString& id, QString* boardId = nullptr) const = 0;
    virtual const TrelloBoardRecord* FindBoardByID(const QString& id) const = 0;
    // The signed-in member is among the card's members.
    virtual bool MeInCard(const TrelloCardRecord& card) const = 0;
};

// The lookups over one copy of the mirror, indexed once, so applying the rules to many tasks
// costs one hash look-up per Trello trigger. Cards from the card cache carry no members, so
// MeInCard answers false for them.
class TrelloMirrorLookup : public RulesTrelloMirror {
public:
    explicit TrelloMirrorLookup(TrelloMirrorRecord mirror);

    const TrelloCardRecord* FindCardByLink(const QString& link) const override;
    const TrelloListRecord* FindListByID(const QString& id, QString* boardId = nullptr) const override;
    const TrelloLabelRecord* FindLabelByID(const QString& id, QString* boardId = nullptr) const override;
    const TrelloBoardRecord* FindBoardByID(const QString& id) const override;
    bool MeInCard(const TrelloCardRecord& card) const override;

    const TrelloMirrorRecord& Mirror() const { return mirror_; }

private:
    TrelloMirrorRecord mirror_;
    QHash<QString, const TrelloCardRecord*> cardsByShortLink_;
    QHash<QString, const TrelloBoardRecord*> boardsById_;
    QHash<QString, std::pair<const TrelloListRecord*, QString>> listsById_;
    QHash<QString, std::pair<const TrelloLabelRecord*, QString>> labelsById_;
};
