/*
 * Sets the titles of the base colour labels from the user's own names or the language's colour
 * names, and turns typed names into stored user titles.
 */
#include "ui/logic/pages/ColorLabelTitles.h"

#include "core/settings/SaveSettingsKind.h"
#include "core/tasks/ColorLabel.h"
#include "lang/LangTexts.h"
#include "ui/logic/pages/LabelPatternMarks.h"

#include <iterator>

namespace {

const QString* ColorTextOf(int index) {
    // Must follow the order of LabelPatternColors, since both are read by the same index.
    const QString* const texts[] = {
        &lng_lblColor_Yellow, &lng_lblColor_Blue,   &lng_lblColor_Red,  &lng_lblColor_Orange,
        &lng_lblColor_Black,  &lng_lblColor_Sky,    &lng_lblColor_Pink, &lng_lblColor_Lime,
        &lng_lblColor_Green,  &lng_lblColor_Purple,
    };
    if (index < 0 || index >= static_cast<int>(std::size(texts)))
        return nullptr;
    return texts[index];
}

} // namespace

void SetColorLabelTitles() {
    for (int i = 0; i < static_cast<int>(std::size(LabelPatternColors)); ++i) {
        if (TZB_ColorLabel* label = ColorLabelOf(LabelPatternColors[i]))
            label->Title = label->UserTitle.isEmpty() ? *ColorTextOf(i) : label->UserTitle;
    }
}

QString BaseLabelColorText(int index) {
    const QString* text = ColorTextOf(index);
    return text ? *text : QString();
}

QString LabelUserTitleFor(const QString& typed, const QString& colorText) {
    const QString trimmed = typed.trimmed();
    // Example: "  yellow " for colour "Yellow" stores no user title, so the label keeps following
    // the language.
    if (trimmed.isEmpty() || trimmed.toUpper() == colorText.toUpper())
        return {};
    return trimmed;
}

void SetColorLabelNames(const QStringList& typed) {
    for (int i = 0; i < static_cast<int>(std::size(LabelPatternColors)); ++i) {
        if (TZB_ColorLabel* label = ColorLabelOf(LabelPatternColors[i]))
            label->UserTitle = LabelUserTitleFor(typed.value(i), BaseLabelColorText(i));
    }
    // Titles are rebuilt only after every user title is set, then the change is queued for saving.
    SetColorLabelTitles();
    QueueSettingsSave(ssMain);
}
