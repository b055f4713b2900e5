/*
 * An empty text is reported before duplicates are checked; the uppercased text is compared with
 * the list as given.
 */
#include "ui/logic/TextValueCheck.h"

TextValueProblem CheckTextValue(const QString& text, const QStringList& excludeUpper) {
    if (text.isEmpty())
        return TextValueProblem::Empty;
    if (excludeUpper.contains(text.toUpper()))
        return TextValueProblem::Duplicate;
    return TextValueProblem::None;
}
