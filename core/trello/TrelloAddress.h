#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

// The Trello web host. A link is a card link only when its host is exactly this name (any
// letter case); a host that merely begins with it ("trello.com.example.org") is someone else's.
inline constexpr QLatin1StringView TrelloHostName("trello.com");

// The short address of a card begins with this.
inline constexpr QLatin1StringView TrelloCardAddressPrefix("https://trello.com/c/");

// The link of a task is a card's link only with exactly this prefix (scheme and host in any
// letter case) followed by the short link.
inline bool IsTrelloCardLink(const QString& link) {
    return link.size() > TrelloCardAddressPrefix.size() &&
           link.startsWith(TrelloCardAddressPrefix, Qt::CaseInsensitive) &&
           // Only scheme and host may differ in case; "/c/" is a path.
           QStringView(link).sliced(TrelloCardAddressPrefix.size() - 3, 3) == u"/c/";
}

// The short link of a card link; empty when the link is no card link.
inline QString ShortLinkOfCardLink(const QString& link) {
    return IsTrelloCardLink(link) ? link.mid(TrelloCardAddressPrefix.size()) : QString();
}

// The short link a task's link names: for an "https://" link (any letter case) that of a card
// link, empty for any other address; other text is taken as a short link as it is.
inline QString CardShortLinkOf(const QString& link) {
    if (link.startsWith(QLatin1StringView("https://"), Qt::CaseInsensitive))
        return ShortLinkOfCardLink(link);
    return link;
}
