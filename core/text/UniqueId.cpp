/*
 * Builds an identifier from a kind prefix, the current clock's date stamp and four random decimal
 * digits.
 */
#include "core/text/UniqueId.h"

#include "core/text/DateStamp.h"
#include "lang/Clock.h"

#include <QRandomGenerator>

QString MakeUniqueID(QStringView prefix) {
    QString id;
    id.reserve(prefix.size() + 18);
    id += prefix;
    AppendStamp(id, CurrentClock().Now());
    QRandomGenerator* random = QRandomGenerator::global();
    for (int i = 0; i < 4; ++i)
        id += QChar(u'0' + random->bounded(10));
    return id;
}
