/*
 * Caps titles at 255 characters: the first 252 are kept, then three dots.
 */
#include "core/tasks/CheckList.h"

QString CheckListTitle(const QString& title) {
    if (title.size() < 256)
        return title;
    return title.left(252) + QStringLiteral("...");
}
