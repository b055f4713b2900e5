/*
 * Builds Trello's web and API addresses by appending relative paths to the configured bases, and
 * checks resource paths taken from replies before they are joined.
 */
#include "online/TrelloAddresses.h"

#include <QString>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

QUrl WithPath(const QUrl& base, const QString& path) {
    QUrl url = base;
    QString joined = base.path();
    if (!joined.endsWith(u'/'))
        joined += u'/';
    url.setPath(joined + path);
    return url;
}

// A ':' is refused so that no scheme can be smuggled in, and "." or ".." segments are refused as
// well. For example "boards/../x" gives false.
bool StaysOnPath(QStringView path) {
    if (path.isEmpty() || path.startsWith(u'/') || path.contains(u'\\') || path.contains(u':'))
        return false;
    for (QStringView segment : path.split(u'/'))
        if (segment == u".."_s || segment == u"."_s)
            return false;
    return true;
}

} // namespace

TrelloAddresses TrelloAddresses::Public() {
    return {QUrl(u"https://trello.com"_s), QUrl(u"https://api.trello.com/1"_s)};
}

QUrl TrelloAddresses::OAuthRequestToken() const {
    return WithPath(web, u"1/OAuthGetRequestToken"_s);
}

QUrl TrelloAddresses::OAuthAuthorizeToken() const {
    return WithPath(web, u"1/OAuthAuthorizeToken"_s);
}

QUrl TrelloAddresses::OAuthAccessToken() const {
    return WithPath(web, u"1/OAuthGetAccessToken"_s);
}

QUrl TrelloAddresses::AuthorizePage() const {
    return WithPath(web, u"1/authorize"_s);
}

QUrl TrelloAddresses::DeveloperPage() const {
    return WithPath(web, u"power-ups/admin"_s);
}

QUrl TrelloAddresses::Resource(QStringView resource) const {
    // Only the part before the first '?' is checked as a path. The rest is set as the query
    // verbatim, and a '#' anywhere makes the whole resource unusable.
    const qsizetype mark = resource.indexOf(u'?');
    const QStringView path = mark < 0 ? resource : resource.left(mark);
    if (!StaysOnPath(path) || resource.contains(u'#'))
        return {};
    QUrl url = WithPath(api, path.toString());
    if (mark >= 0)
        url.setQuery(resource.mid(mark + 1).toString());
    return url;
}
