/*
 * Tests the values a group page opens with and hands back. A new group gets the English default
 * title and a colour drawn from the GroupColorCount named colours. An edited group shows its own
 * title, colour and closed-on-start flag. Blank titles are refused, and only the confirm button
 * writes the page's values into the dialog result state. The fixture loads English texts and
 * resets that state before and after each test, so results never carry from one test to the next.
 */
#include "ui/logic/pages/GroupPageValues.h"

#include "core/tasks/Group.h"
#include "lang/BuiltinLanguage.h"
#include "ui/logic/pages/DialogState.h"

#include <QRandomGenerator>
#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class GroupPageValuesTest : public ::testing::Test {
protected:
    // The expected default title is English, so English texts must be loaded before any page
    // values are built.
    GroupPageValuesTest() {
        SetAppTextsEn();
        ResetDialogState();
    }
    ~GroupPageValuesTest() override { ResetDialogState(); }
};

// Collects names by index into a set, so two indexes sharing a name would shrink the set and fail
// the size check.
QSet<QString> TenColors() {
    QSet<QString> names;
    for (int i = 0; i < GroupColorCount; ++i)
        names.insert(GroupColorName(i));
    return names;
}

TEST_F(GroupPageValuesTest, NewGroupStartsWithItsTitleAndAColourOfTheTenDrawnFairly) {
    const QSet<QString> ten = TenColors();
    ASSERT_EQ(ten.size(), GroupColorCount);
    QHash<QString, int> drawn;
    // Over 2000 seeds each of ten colours is expected about 200 times. The 120–280 bounds allow
    // for chance but catch a colour that is never or nearly always drawn.
    for (quint32 seed = 1; seed <= 2000; ++seed) {
        // A generator seeded afresh on each pass makes the whole draw repeat identically on every
        // run.
        QRandomGenerator random(seed);
        // A null group means a new group, so the colour is drawn from the generator.
        const GroupPageValues values = GroupPageOpening(nullptr, random);
        ASSERT_TRUE(ten.contains(values.color)) << values.color.toStdString() << " seed " << seed;
        EXPECT_EQ(values.title, u"New task group"_s);
        EXPECT_FALSE(values.closedOnStart);
        ++drawn[values.color];
    }
    // Each colour comes up; none is favoured beyond chance (expected 200 of 2000 each).
    ASSERT_EQ(drawn.size(), GroupColorCount);
    for (auto it = drawn.cbegin(); it != drawn.cend(); ++it) {
        EXPECT_GT(it.value(), 120) << it.key().toStdString();
        EXPECT_LT(it.value(), 280) << it.key().toStdString();
    }

    // The same seed draws the same colour.
    QRandomGenerator first(42);
    QRandomGenerator second(42);
    EXPECT_EQ(RandomGroupColor(first), RandomGroupColor(second));
}

// An existing group's colour comes from the group, not the generator. "none", an unknown name such
// as "teal" and an empty string all show as blue. The title is shown untrimmed.
TEST_F(GroupPageValuesTest, EditedGroupShowsItsOwnValuesWithBlueForNoColour) {
    struct Case {
        const char* color;
        bool closed;
        const char* shown;
    };
    const Case cases[] = {{"lime", true, "lime"}, {"purple", false, "purple"}, {"none", false, "blue"}};
    QRandomGenerator random(7);
    for (const Case& c : cases) {
        TZB_Group group;
        group.fTitle = u"  Errands "_s;
        group.SetColor(QString::fromLatin1(c.color));
        group.fClosedOnStart = c.closed;
        EXPECT_EQ(GroupPageOpening(&group, random),
                  (GroupPageValues{u"  Errands "_s, QString::fromLatin1(c.shown), c.closed}))
            << c.color;
    }
    EXPECT_EQ(GroupColorShown(u"teal"_s), u"blue"_s);
    EXPECT_EQ(GroupColorShown(QString()), u"blue"_s);
}

// Blank means empty or whitespace only, tabs included. Any other title is accepted with its
// surrounding spaces kept.
TEST_F(GroupPageValuesTest, BlankTitleIsRefusedAndAnyOtherIsTakenAsTyped) {
    const std::pair<const char*, bool> titles[] = {
        {"", false}, {"   ", false}, {"\t ", false}, {"Sprint", true}, {"  Sprint  ", true}, {".", true},
    };
    for (const auto& [title, accepted] : titles)
        EXPECT_EQ(GroupTitleAccepted(QString::fromLatin1(title)), accepted) << '"' << title << '"';
}

// Button "1" confirms, and the untrimmed title, colour and flag land in the result globals. Button
// "2" and an empty button, a page closed without a button, leave DialogResultOK false.
TEST_F(GroupPageValuesTest, ConfirmedPageHandsOnItsValuesAndAnyOtherCloseNothing) {
    WriteGroupPageResults(u"1"_s, {u"  Sprint "_s, u"sky"_s, true});
    EXPECT_TRUE(DialogResultOK);
    EXPECT_EQ(DialogResultText, u"  Sprint "_s);
    EXPECT_EQ(DialogResultText2, u"sky"_s);
    EXPECT_TRUE(DialogGroupClosedOnStart);

    for (const QString& button : {u"2"_s, QString()}) {
        WriteGroupPageResults(button, {u"Other"_s, u"red"_s, false});
        EXPECT_FALSE(DialogResultOK) << button.toStdString();
    }
}

} // namespace
