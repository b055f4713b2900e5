// The window applies the Trello client's mirror each time the client says it changed.
#include "core/rules/RulesEngine.h"
#include "core/rules/RulesTrelloMirror.h"
#include "core/settings/AppGlobals.h"
#include "core/store/Notifier.h"
#include "core/tasks/TaskSettings.h"
#include "core/trello/TrelloAddress.h"
#include "online/TrelloBoardScan.h"
#include "online/TrelloClient.h"

#include "tests/support/RecordingNotifier.h"
#include "tests/support/WindowTestBase.h"

using namespace Qt::StringLiterals;

namespace {

class TrelloScanWindowTest : public WindowTestBase {
protected:
    void SetUp() override {
        WindowTestBase::SetUp();
        SetCurrentNotifier(&notifier);
    }
    void TearDown() override {
        st_CreateNewTasks = false;
        SetCurrentNotifier(nullptr);
        WindowTestBase::TearDown();
    }

    // Board b1, chosen for synchronisation: the member m1 is on card Mine1, not on Other1.
    static TrelloScanResult Scan() {
        TTrelloCard mine;
        mine.ID = u"c1"_s;
        mine.ShortLink = u"Mine1"_s;
        mine.Title = u"Card for me"_s;
        mine.Members = {u"m1"_s};
        TTrelloCard other;
        other.ID = u"c2"_s;
        other.ShortLink = u"Other1"_s;
        other.Title = u"Renamed on Trello"_s;
        other.Members = {u"m2"_s};
        TrelloScanResult scan;
        scan.boards = QList<TrelloBoardHeader>{{u"b1"_s, u"Board"_s}};
        scan.parts = {{u"b1"_s, std::nullopt, QList<TTrelloCard>{mine, other}, std::nullopt}};
        return scan;
    }

    RecordingNotifier notifier;
};

TEST_F(TrelloScanWindowTest, WhenTheClientsMirrorChangesTheTasksFollowItAndTheRulesReadIt) {
    TfrmMain& window = OpenWindow();
    window.FormShow();
    ASSERT_TRUE(TrelloClient);
    TZB_TaskSettings linked;
    linked.Title = u"Old title"_s;
    linked.Link = TrelloCardAddressPrefix + u"Other1"_s;
    TZB_Task* old = TaskStore->CreateNewTask(linked);
    TaskStore->fMainList.append(old->fUID);
    TestWindow::BuildList(window);
    // Cards the member is on are important.
    RulesEngine->RuleList.push_back(
        std::make_unique<TRules>(QString(), QString(), trImportantTask, RulesEngine));
    RulesEngine->RuleList.back()->AddTrigger(raTrelloUserInCard, QString());
    st_CreateNewTasks = true;
    TrelloClient->ApplyScan(Scan());
    TrelloClient->SetBoardActive(u"b1"_s, true);

    TrelloClient->FireUpdate(); // signed out: nothing happens
    EXPECT_EQ(ShownTasks(), QStringList{u"Old title"_s});

    TrelloClient->SetSettings(u"tok"_s, u"sec"_s, u"Ann"_s, u"ann"_s, u"m1"_s);
    TrelloClient->FireUpdate(); // as the job queue does when its last job has ended

    // The new task is important by its rule, so it heads its group.
    EXPECT_EQ(ShownTasks(), (QStringList{u"Card for me"_s, u"Renamed on Trello"_s}));
    const TZB_Task* made = TaskStore->GetTaskByTrelloLink(u"Mine1"_s);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->fImportant) << "the rule saw the member on the card";
    EXPECT_FALSE(old->fImportant);
    ASSERT_EQ(notifier.popups.size(), 1u);
    EXPECT_EQ(notifier.popups[0].text, u"One new task was automatically created."_s);

    // Between scans the rules still read the mirror (the rules page names the board, a trigger
    // holds when an editor closes); a sign-out takes it away.
    const RulesTrelloMirror* between = RulesEngine->TrelloMirror();
    ASSERT_NE(between, nullptr);
    ASSERT_NE(between->FindBoardByID(u"b1"_s), nullptr);
    EXPECT_EQ(between->FindBoardByID(u"b1"_s)->title, u"Board"_s);
    TZB_TaskSettings edited;
    edited.Title = u"Edited later"_s;
    edited.Link = TrelloCardAddressPrefix + u"Mine1"_s;
    const TZB_Task* later = TaskStore->CreateNewTask(edited);
    const std::unique_ptr<TZB_TaskSettings> held = RulesEngine->ApplyRulesToTask(later, false);
    EXPECT_TRUE(held && held->Important) << "the member-on-card trigger holds outside a scan";

    TrelloClient->RemoveProfile();
    EXPECT_EQ(RulesEngine->TrelloMirror(), nullptr);
}

} // namespace
