#pragma once

#include "online/TrelloMirror.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Readers of Trello's JSON replies. A reply that is not what it should be (not JSON, an object
// where an array belongs) gives nothing; an element without a usable id is left out; a field of
// the wrong type takes its empty value. Texts are plain text, cut where they are kept short.

inline constexpr qsizetype TrelloCardTitleMax = 230;
// Longer than anything Trello keeps; only a reply gone wrong reaches it.
inline constexpr qsizetype TrelloTextMax = 16384;

struct TrelloMember {
    QString fullName;
    QString userName;
    QString userId;
    QString avatarLink; // empty when the member has none
};

struct TrelloBoardHeader {
    QString id;
    QString title;
};

struct TrelloCheckItemReply {
    QString id;
    QString title;
    bool done = false;
};

struct TrelloCheckListReply {
    QString id;
    QString title;
    QList<TrelloCheckItemReply> items;
};

// What the one-card request gives.
struct TrelloCardUpdate {
    QString listId;
    QString title;
    QString description;
    DateTime due;
    bool archived = false;
    QStringList labels;
};

struct TrelloCreatedCard {
    QString shortUrl;
    QString id;
    QString shortLink;
};

// Ids end up in request paths and settings keys: letters and digits only.
bool IsTrelloId(const QString& id);

// "2024-05-01T12:30:00.000Z" to local time, whole minutes; zero for none or an invalid text.
DateTime TrelloDueToLocal(const QString& due);
// A due date of the write-back: the local time, whole minutes, as UTC with milliseconds.
QString TrelloWriteDue(DateTime local);
// A due date of card creation: UTC without milliseconds.
QString TrelloCreateDue(DateTime local);

// Asked now and then while a long reply is read: true gives up the reading (the reply gives nothing).
using TrelloStop = std::function<bool()>;

std::optional<TrelloMember> ParseTrelloMember(const QByteArray& body, const QUrl& avatarHost);
std::optional<QList<TrelloBoardHeader>> ParseTrelloBoards(const QByteArray& body,
                                                          const TrelloStop& stop = {});
std::optional<QList<TTrelloLabels>> ParseTrelloLabels(const QByteArray& body, const QString& boardId,
                                                      const TrelloStop& stop = {});
// Cards without colour labels: those come from the board's labels when the cards are applied.
std::optional<QList<TTrelloCard>> ParseTrelloCards(const QByteArray& body, const QString& boardId,
                                                   const TrelloStop& stop = {});
std::optional<QList<TTrelloLists>> ParseTrelloLists(const QByteArray& body, const QString& boardId,
                                                    const TrelloStop& stop = {});
std::optional<QList<TrelloCheckListReply>> ParseTrelloCheckLists(const QByteArray& body,
                                                                 const TrelloStop& stop = {});
std::optional<TrelloCardUpdate> ParseTrelloCard(const QByteArray& body);
std::optional<TrelloCreatedCard> ParseTrelloCreatedCard(const QByteArray& body);
