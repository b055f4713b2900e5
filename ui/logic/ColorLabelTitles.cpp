/*
 * Gives each of the ten base colour labels its shown title: the user's own title when one is set,
 * else the colour's name in the current language.
 */
#include "ui/logic/ColorLabelTitles.h"

#include "core/ColorLabel.h"
#include "lang/LangTexts.h"

#include <utility>

void SetColorLabelTitles() {
    const std::pair<TZB_ColorLabel*, const QString*> labels[] = {
        {ColorLabelYellow, &lng_lblColor_Yellow}, {ColorLabelBlue, &lng_lblColor_Blue},
        {ColorLabelRed, &lng_lblColor_Red},       {ColorLabelOrange, &lng_lblColor_Orange},
        {ColorLabelBlack, &lng_lblColor_Black},   {ColorLabelSky, &lng_lblColor_Sky},
        {ColorLabelPink, &lng_lblColor_Pink},     {ColorLabelLime, &lng_lblColor_Lime},
        {ColorLabelGreen, &lng_lblColor_Green},   {ColorLabelPurple, &lng_lblColor_Purple},
    };
    for (const auto& [label, text] : labels) {
        // A null label pointer is passed over, so labels that do not exist get no title.
        if (label)
            label->Title = label->UserTitle.isEmpty() ? *text : label->UserTitle;
    }
}
