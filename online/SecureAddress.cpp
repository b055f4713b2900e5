/*
 * Accepts https to any host, and http only to a literal loopback IP, so the name "localhost" and
 * any user info are refused.
 */
#include "online/SecureAddress.h"

#include <QHostAddress>

using namespace Qt::StringLiterals;

bool IsSecureOrLoopbackAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s)
        return true;
    if (scheme != u"http"_s)
        return false;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}
