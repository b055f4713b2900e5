/*
 * Builds the held-back button's caption with its remaining tick count.
 */
#include "ui/logic/pages/DialogButtonDelay.h"

#include "lang/TextFormat.h"

QString DialogButtonDelay::Caption(const QString& caption) const {
    if (!Held())
        return caption;
    return FormatText(QStringLiteral("%s (%d)"), {caption, counter_});
}
