/*
 * Turns Trello's JSON replies into the mirror's plain values, and converts due dates between
 * Trello's UTC texts and local whole-minute times. Each reader parses the body with ArrayReply or
 * ObjectReply, which log and give nothing unless the top level has the expected shape. EachWithId
 * then walks the elements, skips those without a letters-and-digits id, and hands the rest to a
 * per-kind lambda. That lambda fills one value, cutting long texts and blanking ids that fail
 * IsTrelloId. A caller's stop function is polled during long arrays, and a stop makes the whole
 * reply give nothing rather than a partial list.
 */
#include "online/TrelloReplies.h"

#include "core/log/Log.h"
#include "core/text/DateHelpers.h"
#include "core/trello/TrelloAddress.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QTimeZone>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Returns at most max UTF-16 units. Example: with max 230, if unit 229 is a high surrogate the
// result has 229 units, so no half pair is left at the end.
QString Cut(const QString& text, qsizetype max) {
    if (text.size() <= max)
        return text;
    // Never split a surrogate pair.
    qsizetype end = max;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

// A missing or non-string field reads as an empty text.
QString Text(const QJsonObject& object, const char* key, qsizetype max = TrelloTextMax) {
    return Cut(object.value(QLatin1StringView(key)).toString(), max);
}

bool Flag(const QJsonObject& object, const char* key) {
    return object.value(QLatin1StringView(key)).toBool(false);
}

// The ids of an array field, each once, in their order; anything that is not an id is left out.
QStringList Ids(const QJsonObject& object, const char* key) {
    // A missing or non-array field gives an empty list, which is why callers check the field's
    // type separately when they must tell "none" from "not sent".
    QStringList ids;
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (!value.isArray())
        return ids;
    const QJsonArray array = value.toArray();
    QSet<QString> seen;
    seen.reserve(array.size());
    for (const QJsonValue& item : array) {
        const QString id = item.toString();
        if (IsTrelloId(id) && !seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    return ids;
}

// How many elements are read between two looks at the stop request.
constexpr qsizetype StopCheckEvery = 64;

// Accepts only an array at the top level; an object, or bytes that are not JSON, is logged with
// the kind named by what.
std::optional<QJsonArray> ArrayReply(const QByteArray& body, QLatin1StringView what) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        ::LogIt(u"Trello reply unreadable: "_s + what);
        return std::nullopt;
    }
    return document.array();
}

std::optional<QJsonObject> ObjectReply(const QByteArray& body, QLatin1StringView what) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        ::LogIt(u"Trello reply unreadable: "_s + what);
        return std::nullopt;
    }
    return document.object();
}

// Elements that are objects with a usable "id"; the count of the others goes to the log. False
// when a stop was asked for before the end.
template <typename Make>
bool EachWithId(const QJsonArray& array, QLatin1StringView what, Make make, const TrelloStop& stop = {}) {
    // read counts only when a stop function is given, so the stop is asked at the 64th, 128th and
    // later elements, never at the first.
    qsizetype skipped = 0;
    qsizetype read = 0;
    for (const QJsonValue& item : array) {
        if (stop && ++read % StopCheckEvery == 0 && stop()) {
            ::LogIt(u"Trello reply: reading stopped: "_s + what);
            return false;
        }
        // toObject gives an empty object for a non-object, so its id reads empty; the isObject
        // test below still decides.
        const QJsonObject object = item.toObject();
        const QString id = object.value(QLatin1StringView("id")).toString();
        if (!item.isObject() || !IsTrelloId(id)) {
            ++skipped;
            continue;
        }
        make(object, id);
    }
    if (skipped > 0)
        ::LogIt(u"Trello reply: elements without an id left out: "_s + what, QString::number(skipped));
    return true;
}

} // namespace

// ASCII letters and digits only, 1 to 64 characters; an empty id is always refused.
bool IsTrelloId(const QString& id) {
    if (id.isEmpty() || id.size() > 64)
        return false;
    for (QChar c : id) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            return false;
    }
    return true;
}

DateTime TrelloDueToLocal(const QString& due) {
    // The literal text "null" is treated like an absent date.
    if (due.isEmpty() || due == u"null"_s)
        return {};
    QDateTime moment = QDateTime::fromString(due, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        ::LogIt(u"Trello due date unreadable"_s, Cut(due, 40));
        return {};
    }
    // Example: "12:30:45Z" read in a zone two hours ahead becomes 14:30 local, with the seconds
    // dropped.
    return TruncToMinutes(DateTime::FromQDateTime(moment.toLocalTime()));
}

namespace {

// Treats the whole-minute value as the system zone's local time and converts it to UTC: 14:30
// local two hours ahead of UTC gives 12:30:00 UTC.
QDateTime LocalMinute(DateTime local) {
    QDateTime moment = TruncToMinutes(local).ToQDateTime();
    moment.setTimeZone(QTimeZone::systemTimeZone());
    return moment.toUTC();
}

} // namespace

QString TrelloWriteDue(DateTime local) {
    // A zero date gives an empty text rather than a formatted one.
    if (local.IsZero())
        return {};
    return LocalMinute(local).toString(u"yyyy-MM-ddTHH:mm:ss.000Z"_s);
}

QString TrelloCreateDue(DateTime local) {
    if (local.IsZero())
        return {};
    return LocalMinute(local).toString(u"yyyy-MM-ddTHH:mm:ssZ"_s);
}

std::optional<TrelloMember> ParseTrelloMember(const QByteArray& body, const QUrl& avatarHost) {
    const std::optional<QJsonObject> object = ObjectReply(body, "member"_L1);
    if (!object)
        return std::nullopt;
    TrelloMember member;
    // A member without a readable id makes the whole reply give nothing.
    member.userId = object->value("id"_L1).toString();
    if (!IsTrelloId(member.userId)) {
        ::LogIt(u"Trello reply unreadable: member without an id"_s);
        return std::nullopt;
    }
    member.fullName = Text(*object, "fullName", 512);
    member.userName = Text(*object, "username", 512);
    const QString hash = object->value("avatarHash"_L1).toString();
    // "null" passes IsTrelloId because it is all letters, so it has to be refused by name; the
    // avatar path replaces any path the host carried.
    if (IsTrelloId(hash) && hash != u"null"_s && avatarHost.isValid()) {
        QUrl avatar = avatarHost;
        avatar.setPath(u"/"_s + hash + u"/170.png"_s);
        member.avatarLink = avatar.toString();
    }
    return member;
}

std::optional<QList<TrelloBoardHeader>> ParseTrelloBoards(const QByteArray& body, const TrelloStop& stop) {
    const std::optional<QJsonArray> array = ArrayReply(body, "boards"_L1);
    if (!array)
        return std::nullopt;
    QList<TrelloBoardHeader> boards;
    if (!EachWithId(
            *array, "boards"_L1,
            [&boards](const QJsonObject& object, const QString& id) {
                boards.append({id, Text(object, "name")});
            },
            stop))
        return std::nullopt;
    return boards;
}

std::optional<QList<TTrelloLabels>> ParseTrelloLabels(const QByteArray& body, const QString& boardId,
                                                      const TrelloStop& stop) {
    const std::optional<QJsonArray> array = ArrayReply(body, "labels"_L1);
    if (!array)
        return std::nullopt;
    QList<TTrelloLabels> labels;
    const auto make = [&](const QJsonObject& object, const QString& id) {
        labels.append(TTrelloLabels(id, Text(object, "name"), Text(object, "color", 64), boardId));
    };
    if (!EachWithId(*array, "labels"_L1, make, stop))
        return std::nullopt;
    return labels;
}

std::optional<QList<TTrelloCard>> ParseTrelloCards(const QByteArray& body, const QString& boardId,
                                                   const TrelloStop& stop) {
    const std::optional<QJsonArray> array = ArrayReply(body, "cards"_L1);
    if (!array)
        return std::nullopt;
    QList<TTrelloCard> cards;
    const auto make = [&](const QJsonObject& object, const QString& id) {
        TTrelloCard card;
        card.ID = id;
        card.BoardID = boardId;
        card.Archived = Flag(object, "closed");
        const QString listId = object.value("idList"_L1).toString();
        card.ListID = IsTrelloId(listId) ? listId : QString();
        card.Title = Text(object, "name", TrelloCardTitleMax);
        // A title that is only spaces counts as missing, so the mirror keeps its previous title.
        card.TitleUnknown = card.Title.trimmed().isEmpty();
        card.Description = Text(object, "desc");
        const QString shortLink = object.value("shortLink"_L1).toString();
        card.ShortLink = IsTrelloId(shortLink) ? shortLink : QString();
        // Only an explicit null (or an empty text) says the card has no due date.
        const QJsonValue due = object.value("due"_L1);
        const QString dueText = due.toString();
        // Three cases: an explicit JSON null or an empty/"null" text means no due date; a missing
        // "due" field is neither null nor a string, so it goes to TrelloDueToLocal("") and ends
        // zero with DueUnknown set; an unreadable text also ends zero with DueUnknown set.
        const bool noDue = due.isNull() || (due.isString() && (dueText.isEmpty() || dueText == u"null"_s));
        card.DateDue = noDue ? DateTime() : TrelloDueToLocal(dueText);
        card.DueUnknown = !noDue && card.DateDue.IsZero();
        card.Labels = Ids(object, "idLabels");
        // Tells a card with no labels (an empty array) apart from a reply that sent no label list.
        card.LabelsUnknown = !object.value("idLabels"_L1).isArray();
        card.Members = Ids(object, "idMembers");
        cards.append(card);
    };
    if (!EachWithId(*array, "cards"_L1, make, stop))
        return std::nullopt;
    return cards;
}

std::optional<QList<TTrelloLists>> ParseTrelloLists(const QByteArray& body, const QString& boardId,
                                                    const TrelloStop& stop) {
    const std::optional<QJsonArray> array = ArrayReply(body, "lists"_L1);
    if (!array)
        return std::nullopt;
    QList<TTrelloLists> lists;
    const auto make = [&](const QJsonObject& object, const QString& id) {
        lists.append(TTrelloLists{id, Text(object, "name"), boardId});
    };
    if (!EachWithId(*array, "lists"_L1, make, stop))
        return std::nullopt;
    return lists;
}

std::optional<QList<TrelloCheckListReply>> ParseTrelloCheckLists(const QByteArray& body,
                                                                 const TrelloStop& stop) {
    const std::optional<QJsonArray> array = ArrayReply(body, "check lists"_L1);
    if (!array)
        return std::nullopt;
    QList<TrelloCheckListReply> lists;
    bool whole = true;
    // Once whole is false the && short-circuits, so later check lists are added without reading
    // their items; the result is dropped anyway.
    const auto make = [&](const QJsonObject& object, const QString& id) {
        TrelloCheckListReply list{id, Text(object, "name"), {}};
        // A missing or non-array "checkItems" reads as an empty array, giving a list with no
        // items.
        whole = whole && EachWithId(
                             object.value("checkItems"_L1).toArray(), "check items"_L1,
                             [&list](const QJsonObject& item, const QString& itemId) {
                                 list.items.append({itemId, Text(item, "name"),
                                                    item.value("state"_L1).toString() == u"complete"_s});
                             },
                             stop);
        lists.append(list);
    };
    if (!EachWithId(*array, "check lists"_L1, make, stop) || !whole)
        return std::nullopt;
    return lists;
}

std::optional<TrelloCardUpdate> ParseTrelloCard(const QByteArray& body) {
    const std::optional<QJsonObject> object = ObjectReply(body, "card"_L1);
    if (!object)
        return std::nullopt;
    TrelloCardUpdate card;
    const QString listId = object->value("idList"_L1).toString();
    card.listId = IsTrelloId(listId) ? listId : QString();
    card.title = Text(*object, "name", TrelloCardTitleMax);
    card.description = Text(*object, "desc");
    // Unlike the card list reader, a null or missing due reads as an empty text and so as no due
    // date.
    card.due = TrelloDueToLocal(object->value("due"_L1).toString());
    card.archived = Flag(*object, "closed");
    // Label ids are read without a flag for a missing list, so a missing list reads as no labels.
    card.labels = Ids(*object, "idLabels");
    return card;
}

std::optional<TrelloCreatedCard> ParseTrelloCreatedCard(const QByteArray& body) {
    const std::optional<QJsonObject> object = ObjectReply(body, "created card"_L1);
    if (!object)
        return std::nullopt;
    TrelloCreatedCard card{object->value("shortUrl"_L1).toString(), object->value("id"_L1).toString(),
                           object->value("shortLink"_L1).toString()};
    // The task is linked by this address: it must be a card link of this very card.
    if (!IsTrelloId(card.id) || !IsTrelloId(card.shortLink) ||
        ShortLinkOfCardLink(card.shortUrl) != card.shortLink) {
        ::LogIt(u"Trello reply unreadable: created card without its address"_s);
        return std::nullopt;
    }
    return card;
}
