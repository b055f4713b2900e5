/*
 * Decides whether a value typed on the text page is refused as empty or as already taken.
 */
#include "ui/logic/pages/TextValueCheck.h"

TextValueProblem CheckTextValue(const QString& text, const QStringList& excludeUpper, bool blankIsEmpty) {
    if (text.isEmpty() || (blankIsEmpty && text.trimmed().isEmpty()))
        return TextValueProblem::Empty;
    // The match is on the upper-case form, so "abc" is refused when "ABC" is in the list.
    if (excludeUpper.contains(text.toUpper()))
        return TextValueProblem::Duplicate;
    return TextValueProblem::None;
}
