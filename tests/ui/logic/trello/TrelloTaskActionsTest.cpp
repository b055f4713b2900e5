/*
 * Tests the helpers behind the Trello actions on tasks: when card creation is offered, which
 * boards new cards may go to, when a plan date goes back to the card, how card check lists are
 * turned into the program's lists, which notice follows a creation run, and how labels pass
 * between task, card and board. Each test builds plain task, card and board values, calls one
 * helper and checks either the returned value or the inputs it changed. The label tests keep a
 * ScopedLabelPack alive while they look up colour labels through LabelPack.
 */
#include "ui/logic/trello/TrelloTaskActions.h"

#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"
#include "ui/logic/trello/TrelloNotice.h"

#include "tests/support/DateAt.h"
#include "tests/support/ScopedLabelPack.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TrelloTaskActionsTest, CreateCardsIsOfferedWhileSignedInForSeveralOrForOneUnlinkedTask) {
    TZB_Task plain;
    TZB_Task linked;
    linked.fLinkType = lnk_Trello;
    // One unlinked task while signed in is offered, one linked task is not, and two tasks are
    // offered even when both are linked; signed out, or with nothing selected, nothing is offered.
    const struct {
        QList<TZB_Task*> selected;
        bool signedIn;
        bool offered;
    } cases[] = {
        {{&plain}, true, true},           {{&linked}, true, false},
        {{&linked, &linked}, true, true}, {{&plain, &linked}, false, false},
        {{&plain}, false, false},         {{}, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateCardsOffered(c.selected, c.signedIn), c.offered)
            << c.selected.size() << " selected, signed in " << c.signedIn;
}

TEST(TrelloTaskActionsTest, OnlyBoardsChosenForSyncAreOfferedForNewCards) {
    TTrelloBoard off;
    off.ID = u"b1"_s;
    off.Title = u"Off"_s;
    TTrelloBoard on;
    on.ID = u"b2"_s;
    on.Title = u"On"_s;
    on.ActiveSync = true;
    // The board without ActiveSync is dropped; the kept item pairs the title and board image with
    // the board's ID and title.
    EXPECT_EQ(TrelloSyncBoardItems({off, on}),
              (QList<ChoiceItem>{{u"On"_s, TrelloBoardChoiceImage, {u"b2"_s, u"On"_s}}}));
}

TEST(TrelloTaskActionsTest, APlanDateIsWrittenBackOnlyWhenTheCardsDueDateDiffers) {
    TZB_Task task;
    task.fUID = u"t1"_s;
    task.fLink = u"https://trello.com/c/aaa"_s;
    task.fPlanToComplete = At(2030, 5, 1, 15, 0);
    TTrelloCard card;
    card.DateDue = At(2030, 5, 1, 15, 0);

    // A null card or a due date equal to the plan date gives no write.
    EXPECT_FALSE(PlanWriteBack(task, nullptr));
    EXPECT_FALSE(PlanWriteBack(task, &card));

    card.DateDue = At(2030, 4, 1, 9, 0);
    // With the due date a month earlier the write carries the task's UID, the task's link as the
    // card UID and the plan date.
    const std::optional<TTrelloWrite> write = PlanWriteBack(task, &card);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->TaskUID, u"t1"_s);
    EXPECT_EQ(write->CardUID, task.fLink);
    EXPECT_TRUE(write->PlanToCompleteSet);
    EXPECT_EQ(write->PlanToCompleteDT, task.fPlanToComplete);
    // Only the plan date is set: title and labels stay untouched.
    EXPECT_FALSE(write->TitleSet || write->SetLabels);

    // No plan date any more clears the card's due date.
    task.fPlanToComplete = DateTime();
    const std::optional<TTrelloWrite> clear = PlanWriteBack(task, &card);
    ASSERT_TRUE(clear);
    EXPECT_TRUE(clear->PlanToCompleteDT.IsZero());
}

TEST(TrelloTaskActionsTest, CardCheckListsKeepTheirIdsTicksAndCutTitles) {
    // A 300-character title, longer than the 255 characters kept.
    const QString longTitle(300, u'x');
    const QList<TrelloCheckListReply> replies{
        {u"cl1"_s, u"Steps"_s, {{u"i1"_s, u"One"_s, true}, {u"i2"_s, longTitle, false}}},
        {u"cl2"_s, longTitle, {}},
    };
    const auto lists = CheckListsFromTrello(replies);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0]->ID, u"cl1"_s);
    EXPECT_EQ(lists[0]->Title(), u"Steps"_s);
    ASSERT_EQ(lists[0]->Items.size(), 2u);
    EXPECT_EQ(lists[0]->Items[0]->ID, u"i1"_s);
    EXPECT_TRUE(lists[0]->Items[0]->IsChecked);
    EXPECT_FALSE(lists[0]->Items[1]->IsChecked);
    // 252 characters plus "..." gives 255; short titles such as "Steps" stay whole.
    EXPECT_EQ(lists[0]->Items[1]->Title(), longTitle.left(252) + u"..."_s);
    EXPECT_EQ(lists[1]->Title(), longTitle.left(252) + u"..."_s);
    EXPECT_TRUE(lists[1]->Items.empty());
    // No replies gives no lists.
    EXPECT_TRUE(CheckListsFromTrello({}).empty());
}

TEST(TrelloTaskActionsTest, OneFailedCardMakesTheWholeCreationAnError) {
    // English texts are set so the notice text can be compared with the language constants.
    SetAppTextsEn();
    // Zero gives the success text and icon; a single failure already gives the error text and
    // failure icon.
    const TrelloNotice ok = TrelloCardsNotice(0);
    EXPECT_EQ(ok.title, u"Trello"_s);
    EXPECT_EQ(ok.text, lng_frmNotify_TrelloWriteOk);
    EXPECT_EQ(ok.icon, NoticeIconSuccess);
    const TrelloNotice failed = TrelloCardsNotice(1);
    EXPECT_EQ(failed.text, lng_frmNotify_TrelloWriteErr);
    EXPECT_EQ(failed.icon, NoticeIconFailure);
}

TEST(TrelloTaskActionsTest, TheEditorShowsTheBoardsLabelsTheCardCarriesInTheBoardsOrder) {
    TTrelloBoard board;
    board.Labels = {TTrelloLabels(u"l1"_s, u"Urgent"_s, u"RED"_s, u"b1"_s),
                    TTrelloLabels(u"l2"_s, u"Later"_s, u"blue"_s, u"b1"_s),
                    TTrelloLabels(u"l3"_s, u"<b>Done</b>"_s, u"green"_s, u"b1"_s)};
    TTrelloCard card;
    // The card lists l3 before l1 and an ID the board lacks. The pills follow the board's order
    // (l1, then l3), "gone" is dropped, "RED" maps to lcRed despite its case, and the markup in
    // the title is kept as text.
    card.Labels = {u"l3"_s, u"l1"_s, u"gone"_s};
    card.DateDue = At(2030, 1, 2, 10, 0);
    const EditorTrelloCard shown = EditorCardOf(card, &board);
    EXPECT_EQ(shown.due, card.DateDue);
    EXPECT_EQ(shown.labels, (QList<EditorLabelPill>{{u"Urgent"_s, BaseColorBlock(lcRed)},
                                                    {u"<b>Done</b>"_s, BaseColorBlock(lcGreen)}}));
    // Without a board there are no pills, though the card has labels.
    EXPECT_TRUE(EditorCardOf(card, nullptr).labels.isEmpty());
}

// A card with the board's red and green labels, and a task that carries red, green and blue.
TEST(TrelloTaskActionsTest, ALabelTakenOffTheCardLeavesTheTaskAndTheCardAndIsWrittenBack) {
    ScopedLabelPack pack;
    TTrelloBoard board;
    board.Labels = {TTrelloLabels(u"l1"_s, u"Urgent"_s, u"red"_s, u"b1"_s),
                    TTrelloLabels(u"l2"_s, u"Go"_s, u"green"_s, u"b1"_s)};
    TTrelloCard card;
    card.Labels = {u"l2"_s, u"l1"_s};
    card.ZB_Labels = {lcGreen, lcRed};
    TZB_Task task;
    task.fUID = u"t1"_s;
    task.fLink = u"https://trello.com/c/aaa"_s;
    task.fLabColors = {LabelPack->ByColor(lcRed), LabelPack->ByColor(lcGreen), LabelPack->ByColor(lcBlue)};

    // Index 2 is past the two pills, so nothing is written and the task keeps all three colours.
    EXPECT_FALSE(TakeLabelOffCard(task, card, board, 2)) << "the card shows two pills";
    EXPECT_EQ(task.fLabColors.size(), 3);

    // Pill 1 is green: the board's order, not the card's.
    const std::optional<TTrelloWrite> write = TakeLabelOffCard(task, card, board, 1);
    ASSERT_TRUE(write);
    // Green leaves the task; blue stays because it was never on the card.
    EXPECT_EQ(task.fLabColors,
              (QList<TZB_ColorLabel*>{LabelPack->ByColor(lcRed), LabelPack->ByColor(lcBlue)}));
    EXPECT_EQ(card.Labels, QStringList{u"l1"_s});
    EXPECT_EQ(card.ZB_Labels, QList<TLabelColors>{lcRed});
    EXPECT_TRUE(write->SetLabels);
    // The write carries the IDs left on the card, so the card ends with l1 alone.
    EXPECT_EQ(write->LabelIDs, QStringList{u"l1"_s});
    EXPECT_EQ(write->CardUID, task.fLink);
    EXPECT_EQ(write->TaskUID, u"t1"_s);
}

TEST(TrelloTaskActionsTest, TheCalloutOffersTheBoardsColoursTheTaskLacksAndPutsOneOnTheCard) {
    ScopedLabelPack pack;
    TTrelloBoard board;
    // Green has a title, red_light is a light label, yellow has an empty title, and blue is
    // already on both card and task.
    board.Labels = {TTrelloLabels(u"l1"_s, u"Go & see"_s, u"green"_s, u"b1"_s),
                    TTrelloLabels(u"l2"_s, u"Pale"_s, u"red_light"_s, u"b1"_s),
                    TTrelloLabels(u"l3"_s, QString(), u"yellow"_s, u"b1"_s),
                    TTrelloLabels(u"l4"_s, u"Blue"_s, u"blue"_s, u"b1"_s)};
    TTrelloCard card;
    card.Labels = {u"l4"_s};
    card.ZB_Labels = {lcBlue};
    TZB_Task task;
    task.fUID = u"t1"_s;
    task.fLink = u"https://trello.com/c/aaa"_s;
    task.fLabColors = {LabelPack->ByColor(lcBlue)};

    // The boxes' order (yellow first, green near the end); light labels and carried colours are left out.
    EXPECT_EQ(
        CardLabelChoices(task, board),
        (QList<CardLabelChoice>{{lcYellow, LabelPack->ByColor(lcYellow)->Title}, {lcGreen, u"Go & see"_s}}));

    // Green is appended after l4 on the card and added to the task's colours.
    const std::optional<TTrelloWrite> write = PutLabelOnCard(task, card, board, lcGreen);
    ASSERT_TRUE(write);
    EXPECT_EQ(card.Labels, (QStringList{u"l4"_s, u"l1"_s}));
    EXPECT_EQ(card.ZB_Labels, (QList<TLabelColors>{lcBlue, lcGreen}));
    EXPECT_EQ(write->LabelIDs, card.Labels);
    EXPECT_TRUE(write->SetLabels);
    EXPECT_TRUE(task.fLabColors.contains(LabelPack->ByColor(lcGreen)));
    // With green now carried, only yellow is left to offer.
    EXPECT_EQ(CardLabelChoices(task, board).size(), 1);

    // Twice changes nothing more; a colour the board lacks goes on the task only.
    PutLabelOnCard(task, card, board, lcGreen);
    EXPECT_EQ(card.Labels.size(), 2);
    EXPECT_EQ(task.fLabColors.size(), 2);
    EXPECT_FALSE(PutLabelOnCard(task, card, board, lcPink));
    EXPECT_EQ(card.Labels.size(), 2);
}

} // namespace
