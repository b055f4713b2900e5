#pragma once

#include <QString>
#include <QStringList>

// Why the text page refuses a value.
enum class TextValueProblem { None, Empty, Duplicate };

// An empty text is refused; so is one whose upper-case form is in `excludeUpper` (the callers
// put the values to refuse there in upper case). Spaces count as text, nothing is trimmed, unless
// `blankIsEmpty` (a title made of blanks names nothing).
TextValueProblem CheckTextValue(const QString& text, const QStringList& excludeUpper,
                                bool blankIsEmpty = false);
