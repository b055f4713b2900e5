#include "core/database/SharedTexts.h"

QString SharedTexts::Shared(QString text) {
    // The empty text shares nothing: it holds no buffer of its own.
    if (text.isEmpty())
        return text;
    const auto found = texts_.constFind(text);
    if (found != texts_.cend())
        return *found;
    texts_.insert(text);
    return text;
}
