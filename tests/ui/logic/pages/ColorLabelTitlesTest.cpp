/*
 * Checks how the colour labels get their shown titles and user titles. SetColorLabelTitles fills
 * each label's Title from its UserTitle when one is set, and otherwise from the current language.
 * LabelUserTitleFor turns a typed name into a user title, or into none when it only repeats the
 * colour's own name. SetColorLabelNames stores a whole list of typed names at once and queues a
 * single save of the main settings. Tests that change labels hold a ScopedLabelPack while they
 * run.
 */
#include "ui/logic/pages/ColorLabelTitles.h"

#include "core/settings/SaveSettingsKind.h"
#include "core/tasks/ColorLabel.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"

#include "tests/support/ScopedLabelPack.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

TEST(ColorLabelTitles, UserTitleWinsAndTheRestFollowTheLanguage) {
    const ScopedLabelPack labels;
    // The user title is set before any language is chosen, so the test shows it wins over both the
    // Russian and the English name.
    ColorLabelYellow->UserTitle = u"Urgent"_s;

    SetAppTextsRu();
    SetColorLabelTitles();
    EXPECT_EQ(ColorLabelYellow->Title, u"Urgent"_s);
    EXPECT_EQ(ColorLabelPurple->Title, lng_lblColor_Purple);
    // Comparing with both the language constant and the literal Russian word checks the language
    // table as well as the copying.
    EXPECT_EQ(ColorLabelPurple->Title, QString::fromUtf8("Фиолетовый"));

    // Titles are set again after the switch, because Title holds the result of the last
    // SetColorLabelTitles call.
    SetAppTextsEn();
    SetColorLabelTitles();
    EXPECT_EQ(ColorLabelYellow->Title, u"Urgent"_s);
    EXPECT_EQ(ColorLabelBlue->Title, u"Blue"_s);
    EXPECT_EQ(ColorLabelLime->Title, u"Lime"_s);
    // The shades keep their own titles.
    EXPECT_NE(ColorLabelBlueLight->Title, u"Blue"_s);
}

namespace {

// typed is what the user entered, and colorText is the colour's own name in the current language.
// userTitle is the expected result, where empty means the label keeps no user title.
struct NameCase {
    const char* name;
    const char* typed;
    const char* colorText;
    const char* userTitle;
};

// Makes gtest print the case name in failure messages rather than the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class LabelNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(LabelNames, TypedNameBecomesTheUserTitleUnlessItIsTheColoursOwn) {
    const NameCase& c = GetParam();
    // The cases expect the typed text trimmed of blanks. A name equal to the colour's own name,
    // ignoring case and outer blanks, or a blank name gives an empty title. For example, "  blue "
    // against "Blue" gives "".
    EXPECT_EQ(LabelUserTitleFor(QString::fromUtf8(c.typed), QString::fromUtf8(c.colorText)),
              QString::fromUtf8(c.userTitle));
}

// The name generator uses NameCase::name, so each name must be unique and a valid test identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelNames,
    ::testing::Values(NameCase{"OwnName", "Waiting", "Blue", "Waiting"},
                      NameCase{"OwnNameTrimmed", "  Waiting for you ", "Blue", "Waiting for you"},
                      NameCase{"ColourNameInCapitals", "BLUE", "Blue", ""},
                      NameCase{"ColourNameWithBlanks", "  blue ", "Blue", ""},
                      NameCase{"Erased", "", "Blue", ""}, NameCase{"BlanksOnly", "   ", "Blue", ""},
                      NameCase{"CyrillicColourName", "ЖЁЛТЫЙ", "Жёлтый", ""},
                      NameCase{"CyrillicOwnName", "Срочно", "Жёлтый", "Срочно"},
                      // Only the whole name counts as the colour's own.
                      NameCase{"ColourInALongerName", "Blue sky", "Blue", "Blue sky"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ColorLabelNames, StoresTheTenNamesAndQueuesTheMainSettings) {
    const ScopedLabelPack labels;
    SetAppTextsEn();
    ColorLabelRed->UserTitle = u"Blocked"_s;
    ColorLabelLime->UserTitle = u"Someday"_s;
    std::vector<TSaveSettings> queued;
    // The handler records each settings kind queued while the names are stored. It is cleared
    // right after, so later code queues into nothing.
    SetSettingsSaveHandler([&queued](TSaveSettings kind) { queued.push_back(kind); });

    // Yellow named, blue back to its own name, red erased, lime kept; the list is one short.
    SetColorLabelNames({u" Urgent "_s, u"BLUE"_s, u""_s, u"Orange"_s, u"Black"_s, u"Sky"_s, u"Pink"_s,
                        u"Someday"_s, u"Green"_s});
    SetSettingsSaveHandler({});

    // The nine names map in order to yellow, blue, red, orange, black, sky, pink, lime and green.
    // Purple gets no entry, so its user title ends up empty.
    EXPECT_EQ(ColorLabelYellow->UserTitle, u"Urgent"_s);
    EXPECT_EQ(ColorLabelYellow->Title, u"Urgent"_s);
    EXPECT_TRUE(ColorLabelBlue->UserTitle.isEmpty());
    EXPECT_EQ(ColorLabelBlue->Title, u"Blue"_s);
    EXPECT_TRUE(ColorLabelRed->UserTitle.isEmpty());
    EXPECT_EQ(ColorLabelRed->Title, u"Red"_s);
    EXPECT_EQ(ColorLabelLime->UserTitle, u"Someday"_s);
    EXPECT_TRUE(ColorLabelPurple->UserTitle.isEmpty());
    EXPECT_EQ(ColorLabelPurple->Title, u"Purple"_s);
    // Several labels changed, yet exactly one main-settings save is expected.
    EXPECT_EQ(queued, std::vector<TSaveSettings>{ssMain});
}

} // namespace
