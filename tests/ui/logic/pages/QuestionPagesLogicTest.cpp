/*
 * Tests the logic behind question pages. It covers the text-value check, the mass-replace chooser
 * that pairs a source and a target client or category, and the Trello helpers that fill a second
 * box and turn a chosen id into a result. The Trello tests use a fixture that installs
 * FakeTrelloChoices for the length of one test. A separate test checks behaviour with no client,
 * relying on the guard having cleared the global.
 */
#include "ui/logic/pages/ChoicePageResults.h"
#include "ui/logic/pages/MassReplaceChoice.h"
#include "ui/logic/pages/TextValueCheck.h"

#include "tests/ui/logic/pages/QuestionPagesFakeTrello.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A value is a duplicate when its upper-cased form matches an entry. Entries are compared as given
// and are not upper-cased. Whitespace-only text is Empty only when blankIsEmpty is set, and
// otherwise passes.
TEST(TextValueCheckTest, RefusesEmptyAndExcludedByUpperCaseOnly) {
    struct Case {
        QString text;
        QStringList excluded;
        TextValueProblem expected;
        bool blankIsEmpty = false;
    };
    const Case cases[] = {
        {QString(), {}, TextValueProblem::Empty},
        {u"   "_s, {}, TextValueProblem::None},
        {u"   "_s, {}, TextValueProblem::Empty, true},
        {u" a "_s, {}, TextValueProblem::None, true},
        {u"abc"_s, {u"ABC"_s}, TextValueProblem::Duplicate},
        {u"Abc"_s, {u"ABC"_s}, TextValueProblem::Duplicate},
        {u"ABC"_s, {u"ABC"_s}, TextValueProblem::Duplicate},
        // Not trimmed: a trailing space makes another value.
        {u"abc "_s, {u"ABC"_s}, TextValueProblem::None},
        {u"ёлка"_s, {u"ЁЛКА"_s}, TextValueProblem::Duplicate},
        // The list holds upper-case values; a lower-case entry never matches.
        {u"abc"_s, {u"abc"_s}, TextValueProblem::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(CheckTextValue(c.text, c.excluded, c.blankIsEmpty), c.expected);
    }
}

// ---- the mass-replace choice ----

constexpr int kClient = DialogKinds::MassReplaceClient;
// The dialog kind picks between the client tree and the category tree of the chooser.
constexpr int kCategory = DialogKinds::MassReplaceCategory;
using Side = MassReplaceChoice::Side;

// Each side of each kind has its own return mode: 2/3 for client source and target, 4/5 for
// category. The chooser shows this side's current value and leaves out the item chosen on the
// other side, so source and target cannot be picked equal.
TEST(MassReplaceChoiceTest, ChooserNeverOffersTheOtherSidesItem) {
    struct Case {
        const char* name;
        int kind;
        Side side;
        int returnMode;
        bool isClient;
        QString current;
        QStringList excluded;
    };
    // fMassCategory1 is left empty, so the category source has no current value and the category
    // target excludes nothing.
    MassReplaceChoice choice;
    choice.fMassClient1 = u"CL-A"_s;
    choice.fMassClient2 = u"CL-B"_s;
    choice.fMassCategory2 = u"CT-B"_s;
    const Case cases[] = {
        {"client source", kClient, Side::Source, 2, true, u"CL-A"_s, {u"CL-B"_s}},
        {"client target", kClient, Side::Target, 3, true, u"CL-B"_s, {u"CL-A"_s}},
        {"category source", kCategory, Side::Source, 4, false, QString(), {u"CT-B"_s}},
        // Nothing chosen on the other side: nothing to leave out.
        {"category target", kCategory, Side::Target, 5, false, u"CT-B"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = choice.ChooserFor(c.kind, c.side);
        EXPECT_EQ(request.returnMode, c.returnMode);
        EXPECT_EQ(request.isClient, c.isClient);
        EXPECT_EQ(request.current, c.current);
        EXPECT_EQ(request.excluded, c.excluded);
    }
}

// StoreChosen routes by return mode and returns false for any mode outside 2–5. Ready asks that
// both sides of a kind be filled and differ. Two empty sides count as the same.
TEST(MassReplaceChoiceTest, ChosenIdentifiersLandOnTheirSideAndReadiness) {
    MassReplaceChoice choice;
    EXPECT_FALSE(choice.Ready(kClient));
    EXPECT_TRUE(choice.SameOnBothSides(kClient));

    EXPECT_TRUE(choice.StoreChosen(2, u"CL-A"_s));
    EXPECT_FALSE(choice.Ready(kClient));
    EXPECT_TRUE(choice.StoreChosen(3, u"CL-A"_s));
    EXPECT_FALSE(choice.Ready(kClient)) << "source and target the same";
    EXPECT_TRUE(choice.StoreChosen(3, u"CL-B"_s));
    EXPECT_TRUE(choice.Ready(kClient));
    // A chooser closed without a choice keeps the earlier one.
    EXPECT_TRUE(choice.StoreChosen(3, QString()));
    EXPECT_EQ(choice.fMassClient2, u"CL-B"_s);
    // The category tree is apart from the client tree.
    EXPECT_FALSE(choice.Ready(kCategory));
    EXPECT_TRUE(choice.StoreChosen(4, u"CT-A"_s));
    EXPECT_TRUE(choice.StoreChosen(5, u"CT-B"_s));
    EXPECT_TRUE(choice.Ready(kCategory));
    // Return modes of other pages are not this page's.
    for (int mode : {0, 1, 6, 7})
        EXPECT_FALSE(choice.StoreChosen(mode, u"X"_s)) << mode;

    // Clear empties both trees, so neither kind is ready afterwards.
    choice.Clear();
    EXPECT_FALSE(choice.Ready(kClient));
    EXPECT_FALSE(choice.Ready(kCategory));
}

// ---- the Trello choices ----

class TrelloChoicesTest : public ::testing::Test {
protected:
    // Declared before the guard, so it is built first and destroyed last, and it outlives the
    // pointer the guard installs.
    FakeTrelloChoices trello;
    ScopedTrelloChoices installed{&trello};
};

// Each item carries its shown text, a number and the id-title pair. Exclusion is by id and keeps
// the board's order. An unknown board, or a kind with no second box, gives an empty list.
TEST_F(TrelloChoicesTest, SecondBoxOffersListsOrLabelsOfTheBoardLessExcluded) {
    struct Case {
        const char* name;
        int kind;
        QString board;
        QStringList excluded;
        QList<ChoiceItem> expected;
    };
    const Case cases[] = {
        {"list trigger",
         DialogKinds::TrelloListTrigger,
         u"B1"_s,
         {u"L2"_s},
         {{u"To do"_s, 66, {u"L1"_s, u"To do"_s}}, {u"Done"_s, 66, {u"L3"_s, u"Done"_s}}}},
        {"create cards",
         DialogKinds::CreateCards,
         u"B2"_s,
         {},
         {{u"Shopping"_s, 66, {u"L9"_s, u"Shopping"_s}}}},
        {"label trigger, untitled label by its colour",
         DialogKinds::TrelloLabelTrigger,
         u"B1"_s,
         {},
         {{u"Urgent"_s, 34, {u"G1"_s, u"Urgent"_s}}, {u"Green"_s, 34, {u"G2"_s, u"Green"_s}}}},
        {"label trigger, used label left out",
         DialogKinds::TrelloLabelTrigger,
         u"B1"_s,
         {u"G1"_s},
         {{u"Green"_s, 34, {u"G2"_s, u"Green"_s}}}},
        {"unknown board", DialogKinds::TrelloListTrigger, u"B404"_s, {}, {}},
        {"kind without a second box", DialogKinds::TrelloBoardTrigger, u"B1"_s, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrelloSecondBoxItems(c.kind, c.board, c.excluded), c.expected);
    }
}

// OneComboResult serves board kinds and TwoComboResult serves list and label kinds. `found` and
// HasDialogObject must agree, and a found object is a TZB_SimpleUID holding the asked id. G1 asked
// as a list fails because list lookup searches lists only.
TEST_F(TrelloChoicesTest, ResultsFindOnlyWhatStillExists) {
    struct Case {
        const char* name;
        bool twoCombo;
        int kind;
        QString uid;
        bool found;
    };
    const Case cases[] = {
        {"board", false, DialogKinds::TrelloBoardTrigger, u"B2"_s, true},
        {"board gone", false, DialogKinds::TrelloBoardTrigger, u"B9"_s, false},
        {"list", true, DialogKinds::TrelloListTrigger, u"L3"_s, true},
        {"label id asked as a list", true, DialogKinds::TrelloListTrigger, u"G1"_s, false},
        {"label", true, DialogKinds::TrelloLabelTrigger, u"G2"_s, true},
        {"kind without a lookup", true, DialogKinds::CreateCards, u"L1"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChoiceResult result =
            c.twoCombo ? TwoComboResult(c.kind, c.uid) : OneComboResult(c.kind, c.uid);
        EXPECT_EQ(result.found, c.found);
        EXPECT_EQ(HasDialogObject(result.object), c.found);
        if (c.found) {
            EXPECT_EQ(std::get<TZB_SimpleUID>(result.object).UID, c.uid);
        }
    }
}

// A plain test with no fixture. The assert stops it if a client is still installed, because every
// expectation below depends on TrelloChoices being null.
TEST(TrelloChoicesAbsentTest, WithoutAClientNothingIsOfferedOrFound) {
    ASSERT_EQ(TrelloChoices, nullptr);
    EXPECT_TRUE(TrelloSecondBoxItems(DialogKinds::TrelloListTrigger, u"B1"_s, {}).isEmpty());
    EXPECT_FALSE(TwoComboResult(DialogKinds::TrelloListTrigger, u"L1"_s).found);
    EXPECT_FALSE(OneComboResult(DialogKinds::TrelloBoardTrigger, u"B1"_s).found);
}

} // namespace
