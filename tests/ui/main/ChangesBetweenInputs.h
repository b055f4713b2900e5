#pragma once

// What the program may do by itself between two inputs the user means together (opening a page
// or a menu, and answering it): a Trello scan that makes a task, which rebuilds the view; a rule
// that moves a task into another group; the day change; or nothing. A window test runs each of
// them in its open window as the program does, so a table of cases can put every one of them
// between the two inputs.
#include "core/rules/RulesSeam.h"
#include "core/settings/AppGlobals.h"
#include "core/store/Notifier.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "core/text/DateHelpers.h"
#include "core/trello/TrelloAddress.h"
#include "lang/Clock.h"
#include "online/TrelloBoardScan.h"
#include "online/TrelloClient.h"
#include "ui/logic/rules/TaskRulesApply.h"
#include "ui/main/FrmMain.h"
#include "ui/main/NTEvents.h"

#include "tests/support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <ostream>
#include <vector>

enum class BetweenInputs { Nothing, TrelloScan, RuleMove, DayChange };

inline constexpr std::array kEveryChangeBetweenInputs{BetweenInputs::Nothing, BetweenInputs::TrelloScan,
                                                      BetweenInputs::RuleMove, BetweenInputs::DayChange};

inline const char* NameOf(BetweenInputs change) {
    switch (change) {
    case BetweenInputs::Nothing:
        return "Nothing";
    case BetweenInputs::TrelloScan:
        return "TrelloScan";
    case BetweenInputs::RuleMove:
        return "RuleMove";
    case BetweenInputs::DayChange:
        return "DayChange";
    }
    return "?";
}

inline void PrintTo(BetweenInputs change, std::ostream* out) {
    *out << NameOf(change);
}

// Runs the changes in one window. The test installs the fake clock (the day change moves it
// on) and keeps this object while its tasks are in use.
class ChangesBetweenInputs {
public:
    ChangesBetweenInputs(TfrmMain& window, FakeClock& clock) : window_(window), clock_(clock) {}

    ChangesBetweenInputs(const ChangesBetweenInputs&) = delete;
    ChangesBetweenInputs& operator=(const ChangesBetweenInputs&) = delete;

    // The task a rule's move takes and the group it sends it to. Unset, the last open task of
    // the main-list order goes to the first group of the order other than its own.
    void SetRuleMove(TZB_Task* task, const QString& groupUID) {
        ruleTask_ = task;
        ruleGroup_ = groupUID;
    }

    void Run(BetweenInputs change) {
        switch (change) {
        case BetweenInputs::Nothing:
            return;
        case BetweenInputs::TrelloScan:
            ScanMakingATask();
            return;
        case BetweenInputs::RuleMove:
            MoveByRule();
            return;
        case BetweenInputs::DayChange:
            DayChangeStop();
            DayChangeContinue();
            return;
        }
    }

    // The client's scan brings a card the member is on, on a board chosen for synchronisation,
    // and the window applies the mirror as after every scan, with new tasks made from cards: the
    // card becomes a task. A client not signed in is signed in for the scan and out after it.
    void ScanMakingATask() {
        ASSERT_NE(TrelloClient, nullptr) << "the window makes the Trello client when it is shown";
        const bool signIn = !TrelloClient->Connected();
        if (signIn)
            TrelloClient->SetSettings(QStringLiteral("tok"), QStringLiteral("sec"), QStringLiteral("Ann"),
                                      QStringLiteral("ann"), QStringLiteral("m1"));
        ++scans_;
        TTrelloCard card;
        card.ID = QStringLiteral("between%1").arg(scans_);
        card.ShortLink = QStringLiteral("Between%1").arg(scans_);
        card.Title = QStringLiteral("Made by scan %1").arg(scans_);
        card.BoardID = BoardId();
        card.Members = {TrelloClient->UserID()};
        cards_.append(card);

        TrelloScanResult scan;
        QList<TrelloBoardHeader> boards;
        bool ours = false;
        for (const TTrelloBoard& board : TrelloClient->BoardsList()) {
            boards.append({board.ID, board.Title});
            ours = ours || board.ID == BoardId();
        }
        if (!ours)
            boards.append({BoardId(), QStringLiteral("Between inputs")});
        scan.boards = boards;
        scan.parts = {{BoardId(), std::nullopt, cards_, std::nullopt}};
        TrelloClient->ApplyScan(scan);
        TrelloClient->SetBoardActive(BoardId(), true);

        const bool createdBefore = st_CreateNewTasks;
        st_CreateNewTasks = true;
        {
            const QuietNotices quiet(popups_);
            TrelloClient->FireUpdate(); // as the job queue does when its last job has ended
            if (signIn) {
                // Signed out as the sign-out does it, without its settings save and backup.
                TrelloClient->ClearProfile();
                TrelloClient->FreeBoards();
                TrelloClient->FireUpdate();
            }
        }
        st_CreateNewTasks = createdBefore;
        TZB_Task* made = TaskStore->GetTaskByTrelloLink(card.ShortLink);
        ASSERT_NE(made, nullptr) << "the scan made no task of its card";
        made_.append(made);
    }

    // A rule asks to move the task into the group, applied as the scan applies the rules to a
    // linked task: the window's own moves carry it out.
    void MoveByRule() {
        TZB_Task* task = ruleTask_ ? ruleTask_ : LastOpenTaskOfTheOrder();
        ASSERT_NE(task, nullptr) << "no open task for the rule to move";
        const QString group = ruleGroup_.isEmpty() ? FirstOtherGroup(*task) : ruleGroup_;
        ASSERT_FALSE(group.isEmpty()) << "no group for the rule to move the task to";
        OneMoveRule rule(*task, group);
        WindowRuleMoves moves(window_);
        ASSERT_TRUE(::ApplyRulesToTask(*task, rule, moves));
        ruleMoved_ = task;
    }

    // 23:59:59 comes: the scheduler's day change stops the running task.
    void DayChangeStop() {
        const DateTime now = clock_.Now();
        clock_.AdvanceSeconds(std::max<std::int64_t>(0, SecondsBetween(now, EndOfDayTime(now))));
        Events().NT_DayRestart(true);
    }

    // The pause ends on the new day: the day's values and the repeating tasks are renewed and
    // the task the change stopped runs again.
    void DayChangeContinue() {
        clock_.AdvanceSeconds(3);
        Events().DayRestartContinue();
    }

    // The tasks the scans made, in order.
    const QList<TZB_Task*>& Made() const { return made_; }
    // The task the last rule's move took; null before one.
    TZB_Task* RuleMoved() const { return ruleMoved_; }
    // The notices the scans gave ("One new task was automatically created.").
    const std::vector<Popup>& Popups() const { return popups_.popups; }

private:
    static QString BoardId() { return QStringLiteral("zbBetween"); }

    // The scan's notices are kept here while it runs, not shown.
    class QuietNotices {
    public:
        explicit QuietNotices(RecordingNotifier& notifier) : previous_(&CurrentNotifier()) {
            SetCurrentNotifier(&notifier);
        }
        ~QuietNotices() { SetCurrentNotifier(previous_); }
        QuietNotices(const QuietNotices&) = delete;
        QuietNotices& operator=(const QuietNotices&) = delete;

    private:
        Notifier* previous_;
    };

    // One rule: the task goes to the group.
    class OneMoveRule final : public RulesSeam {
    public:
        OneMoveRule(const TZB_Task& task, QString group) : task_(task), group_(std::move(group)) {}
        std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(TZB_Task& task, bool) override {
            if (&task != &task_)
                return nullptr;
            std::unique_ptr<TZB_TaskSettings> request = task.GetSettings();
            request->RulesUpdate = true;
            request->SetGroupUID = group_;
            return request;
        }
        void CheckForBroken() override {}

    private:
        const TZB_Task& task_;
        QString group_;
    };

    // The moves a rule asks of the window, as the window's own rules host makes them.
    class WindowRuleMoves final : public TaskRulesHost {
    public:
        explicit WindowRuleMoves(TfrmMain& window) : window_(window) {}
        void MoveTaskToGroup(TZB_Task& task, const QString& groupUID) override {
            window_.f_MoveTaskToGroup(&task, groupUID, true);
        }
        void MoveImportantToTop(TZB_Task& task) override { window_.f_MoveImportantToTop(&task); }
        void RefreshTask(TZB_Task& task) override { window_.f_RefreshTaskItem(&task); }

    private:
        TfrmMain& window_;
    };

    static TZB_Task* LastOpenTaskOfTheOrder() {
        const QStringList& order = TaskStore->fMainList;
        for (qsizetype i = order.size() - 1; i >= 0; --i) {
            TZB_Task* task = TaskStore->GetTaskByUID(order[i]);
            if (task && !task->fCompleted)
                return task;
        }
        return nullptr;
    }

    static QString FirstOtherGroup(const TZB_Task& task) {
        const TZB_Group* own = TaskStore->GroupOf(task);
        for (const QString& entry : TaskStore->fMainList) {
            const TZB_Group* group =
                entry.startsWith(QLatin1Char('G')) ? TaskStore->GetGroupByUID(entry) : nullptr;
            if (group && group != own)
                return group->fUID;
        }
        return {};
    }

    // The program's event handler object; a window made without it gets one of its own here.
    TQVL_NTEvents& Events() {
        if (NTEvents)
            return *NTEvents;
        if (!events_) {
            events_ = std::make_unique<TQVL_NTEvents>();
            events_->SetMainWindow(&window_);
        }
        return *events_;
    }

    TfrmMain& window_;
    FakeClock& clock_;
    TZB_Task* ruleTask_ = nullptr;
    QString ruleGroup_;
    TZB_Task* ruleMoved_ = nullptr;
    int scans_ = 0;
    QList<TTrelloCard> cards_;
    QList<TZB_Task*> made_;
    RecordingNotifier popups_;
    std::unique_ptr<TQVL_NTEvents> events_;
};
