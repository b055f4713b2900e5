/*
 * Checks that SetColorLabelTitles gives a label its user title when one is set, and otherwise the
 * title in the current language, first in Russian and then in English.
 */
#include "ui/logic/ColorLabelTitles.h"

#include "core/ColorLabel.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"

#include "tests/support/ScopedLabelPack.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ColorLabelTitles, UserTitleWinsAndTheRestFollowTheLanguage) {
    const ScopedLabelPack labels;
    ColorLabelYellow->UserTitle = u"Urgent"_s;

    // Titles are set again by SetColorLabelTitles after each change of language.
    SetAppTextsRu();
    SetColorLabelTitles();
    EXPECT_EQ(ColorLabelYellow->Title, u"Urgent"_s);
    EXPECT_EQ(ColorLabelPurple->Title, lng_lblColor_Purple);
    EXPECT_EQ(ColorLabelPurple->Title, QString::fromUtf8("Фиолетовый"));

    SetAppTextsEn();
    SetColorLabelTitles();
    EXPECT_EQ(ColorLabelYellow->Title, u"Urgent"_s);
    EXPECT_EQ(ColorLabelBlue->Title, u"Blue"_s);
    EXPECT_EQ(ColorLabelLime->Title, u"Lime"_s);
    // The shades keep their own titles.
    EXPECT_NE(ColorLabelBlueLight->Title, u"Blue"_s);
}
