/*
 * Maps Trello colour names to colour labels, writes and reads the card cache as an ini document
 * with one section per card id, and fills the in-memory store. The writer and reader use the same
 * keys (Board, Title, Link, ListID, DateDue, Labels), and labels are joined with a "|" after each
 * one.
 */
#include "core/trello/TrelloData.h"

#include "core/log/Log.h"
#include "core/settings/SettingsLimits.h"
#include "core/text/DateStamp.h"
#include "lang/IniDocument.h"

#include <array>

TLabelColors TrelloColorToLabel(const QString& colorName) {
    struct Name {
        QLatin1StringView name;
        TLabelColors color;
    };
    static constexpr std::array<Name, 10> kBaseNames = {{
        {QLatin1StringView("yellow"), lcYellow},
        {QLatin1StringView("purple"), lcPurple},
        {QLatin1StringView("blue"), lcBlue},
        {QLatin1StringView("red"), lcRed},
        {QLatin1StringView("orange"), lcOrange},
        {QLatin1StringView("black"), lcBlack},
        {QLatin1StringView("sky"), lcSky},
        {QLatin1StringView("pink"), lcPink},
        {QLatin1StringView("lime"), lcLime},
        {QLatin1StringView("green"), lcGreen},
    }};
    // Comparing in lower case, so "Yellow" gives lcYellow.
    const QString lower = colorName.toLower();
    for (const Name& entry : kBaseNames) {
        if (lower == entry.name)
            return entry.color;
        // "blue_dark" gives the dark shade of lcBlue; any other suffix, such as "blue_x", matches
        // no later name either and ends as purple.
        if (lower.startsWith(entry.name)) {
            const QStringView suffix = QStringView(lower).mid(entry.name.size());
            if (suffix == u"_light")
                return ColorWithShade(entry.color, LabelShade::Light);
            if (suffix == u"_dark")
                return ColorWithShade(entry.color, LabelShade::Dark);
        }
    }
    return lcPurple;
}

QByteArray WriteTrelloCardCache(const QList<TrelloBoardRecord>& boards) {
    IniDocument cache;
    for (const TrelloBoardRecord& board : boards) {
        for (const TrelloCardRecord& card : board.cards) {
            if (card.archived)
                continue;
            // The reader takes no more: a longer cache would read back cut.
            if (cache.SectionCount() == kMaxCachedTrelloCards && !cache.SectionExists(card.id)) {
                LogIt(QStringLiteral("Trello cards past %1 left out of the card cache")
                          .arg(kMaxCachedTrelloCards));
                return cache.ToBytes();
            }
            cache.WriteString(card.id, QStringLiteral("Board"), board.id);
            cache.WriteString(card.id, QStringLiteral("Title"), card.title);
            cache.WriteString(card.id, QStringLiteral("Link"), card.shortLink);
            cache.WriteString(card.id, QStringLiteral("ListID"), card.listId);
            cache.WriteString(card.id, QStringLiteral("DateDue"), DateTimeToStamp(card.dateDue));
            if (!card.labels.isEmpty()) {
                QString labels;
                for (const QString& label : card.labels)
                    labels.append(label).append(u'|');
                cache.WriteString(card.id, QStringLiteral("Labels"), labels);
            }
        }
    }
    return cache.ToBytes();
}

QList<TrelloCardRecord> ReadTrelloCardCache(const IniDocument& cache) {
    QList<TrelloCardRecord> cards;
    const QStringList ids = cache.Sections();
    cards.reserve(ids.size());
    for (const QString& id : ids) {
        TrelloCardRecord card;
        // archived keeps its default of false, since archived cards are never written.
        card.id = id;
        card.boardId = cache.ReadString(id, QStringLiteral("Board"));
        card.title = cache.ReadString(id, QStringLiteral("Title"));
        card.shortLink = cache.ReadString(id, QStringLiteral("Link"));
        card.listId = cache.ReadString(id, QStringLiteral("ListID"));
        // The cache keeps due dates to the minute, as the board scan does.
        const DateTime due = StampToDateTime(cache.ReadString(id, QStringLiteral("DateDue")));
        // A stamp of 12:34:56 reads back as 12:34:00.
        card.dateDue = DateTime::FromMs(due.Ms() - due.Ms() % DateTime::MsPerMinute);
        const QString labels = cache.ReadString(id, QStringLiteral("Labels"));
        if (!labels.isEmpty()) {
            // "a|b" keeps both ids, and an empty middle piece, as in "a||b", stays as an empty id;
            // only an empty last piece is removed.
            card.labels = labels.split(u'|');
            if (card.labels.last().isEmpty())
                card.labels.removeLast();
        }
        cards.append(card);
    }
    return cards;
}

void InMemoryTrelloStore::SetSettings(const QString& nTk, const QString& nTkS, const QString& User,
                                      const QString& UserProf, const QString& uID) {
    mirror.signIn.token = nTk;
    mirror.signIn.tokenSecret = nTkS;
    // Token and secret are always taken, even empty; without both, the names from before stay as
    // they were.
    if (!nTk.isEmpty() && !nTkS.isEmpty()) {
        mirror.signIn.fullName = User;
        mirror.signIn.userName = UserProf;
        mirror.signIn.userId = uID;
    }
}

void InMemoryTrelloStore::AddTaskToEx(const QString& nCard) {
    // The comparison is exact and case-sensitive, and the first addition keeps its place.
    if (!mirror.excludedCards.contains(nCard))
        mirror.excludedCards.append(nCard);
}
