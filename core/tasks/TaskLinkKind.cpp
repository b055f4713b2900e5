#include "core/tasks/Task.h"

#include "core/trello/TrelloAddress.h"

#include <QUrl>

TLinkType LinkKindOf(QString& link) {
    if (link.size() <= 4 || !link.contains(u'.'))
        return lnk_Invalid;
    if (!link.startsWith(u"http://", Qt::CaseInsensitive) &&
        !link.startsWith(u"https://", Qt::CaseInsensitive))
        link.prepend(u"http://");
    if (link.size() <= 8)
        return lnk_Invalid;
    // The host decides, not a text prefix: "trello.com.example.org" is not Trello.
    if (QUrl(link).host().compare(TrelloHostName, Qt::CaseInsensitive) == 0)
        return lnk_Trello;
    return lnk_Valid;
}
