// A page opened for tasks or for an attempt acts on them when it is answered, and on nothing
// else, whatever the program did by itself in between: a Trello scan that rebuilt the view, a
// rule that moved a task, the day change. The real window with its pages and side panels.
#include "core/store/TaskStore.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Category.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/controls/DurationEdit.h"
#include "ui/forms/FrmCatCli.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/panels/SeveralTasksOps.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/AttemptPage.h"
#include "ui/pages/GroupPage.h"
#include "ui/pages/LimitsPage.h"
#include "ui/panels/AttemptListModel.h"
#include "ui/panels/AttemptsPanel.h"
#include "ui/panels/SeveralTasksPanel.h"
#include "ui/panels/TaskEditorPanel.h"

#include "tests/support/DateAt.h"
#include "tests/ui/main/ChangesBetweenInputs.h"
#include "tests/ui/main/PointerEvents.h"
#include "tests/ui/trello/TrelloWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Group Work holds Alpha, Beta and Gamma, the default group Delta and Epsilon; Beta has one
// attempt of five minutes this morning. A client and a category wait to be chosen.
class PageSubjectsWindowTest : public TrelloWindowFixture {
public:
    PageSubjectsWindowTest() : TrelloWindowFixture(Options{.uiObjects = true}) {}
    using TrelloWindowFixture::Window;

    // Builds the groups, tasks, attempt and categories described above the class, then runs
    // RebuildTasksText once all of them are in place and before the first build of the view.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TrelloWindowFixture::SetUp());
        MainWindowSeams seams = Seams();
        seams.quitProgram = [](int) {};
        OpenForms(std::move(seams));
        TZB_Group::CreateFast(u"GRP1"_s, u"Work"_s, u"red"_s, false, TaskStore);
        QStringList work{u"GRP1"_s};
        QStringList rest{u"GRP0"_s};
        for (const char* title : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) {
            TZB_TaskSettings values;
            values.Title = QString::fromLatin1(title);
            TZB_Task* task = TaskStore->CreateNewTask(values);
            // work starts with the group's identifier, so its size is 1, 2 and 3 for Alpha, Beta
            // and Gamma, which join Work, and 4 for Delta, which stays with Epsilon in the default
            // group; fMainList then reads GRP1, Alpha, Beta, Gamma, GRP0, Delta, Epsilon.
            const bool inWork = work.size() < 4;
            if (inWork)
                task->fGroupID = u"GRP1"_s;
            (inWork ? work : rest).append(task->fUID);
        }
        TaskStore->fMainList = work + rest;
        auto attempt = std::make_unique<TZB_Attempt>();
        // One hour before the fake clock's 10:00, lasting 300 seconds: the "09:00:00 300" that the
        // page cases start from.
        attempt->dtBegin = At(2024, 3, 12, 9, 0, 0);
        attempt->iAllSec = 300;
        Task("Beta")->fAttempts.push_back(std::move(attempt));
        Task("Beta")->UpdateDataFromAtt();
        // Two category trees, one made with true and one with false as the last argument; only the
        // two leaf identifiers are kept, for the chooser cases to pick.
        TZB_Category* clients = TaskStore->CreateCategory(QString(), u"Clients"_s, QString(), true);
        client_ = TaskStore->CreateCategory(QString(), u"Acme"_s, clients->fUID, true)->fUID;
        TZB_Category* kinds = TaskStore->CreateCategory(QString(), u"Kinds"_s, QString(), false);
        category_ = TaskStore->CreateCategory(QString(), u"Design"_s, kinds->fUID, false)->fUID;
        TaskStore->RebuildTasksText();
        Window().f_BuildFilter();
    }

    // Finds a task by title, or null when no task has it; the fixture's titles are distinct, so
    // the first match is the only one.
    static TZB_Task* Task(const char* title) {
        for (const auto& task : TaskStore->fItems)
            if (task->fTitle == QString::fromLatin1(title))
                return task.get();
        return nullptr;
    }

    // ---- the user's inputs ----

    void Press(const char* title, bool ctrl = false) {
        // Looks up the task's row in the list model at the moment of the press, so the press lands
        // on the task's current row; ctrl adds to the selection instead of replacing it.
        Window().lstBoxTasksMouseDown(Window().TaskList()->RowOfTask(Task(title)), Qt::LeftButton, ctrl);
    }

    // Two selected tasks put the side panel in its several-tasks mode, from which the multi-task
    // cases open their pages.
    void SelectBetaAndDelta() {
        Press("Beta");
        Press("Delta", true);
        ASSERT_EQ(Window().f_CurrentPanel(), spMultiTasks);
    }

    AttemptsPanel* Attempts() const { return Window().findChild<AttemptsPanel*>(); }

    // Beta's attempts in the side panel, through the editor's attempt row.
    void ShowBetasAttempts() {
        Press("Beta");
        auto* editor = Window().findChild<TaskEditorPanel*>(u"pnlTaskEdit"_s);
        ASSERT_NE(editor, nullptr);
        pointer::Click(TestWindow::EditorLink(*editor, TaskEditorPanel::kTagAttempts));
        ASSERT_EQ(Window().f_CurrentPanel(), spAttTask);
        // Lays out the list now, so that visualRect in BetasAttemptRow has laid-out rows to
        // measure.
        Attempts()->List()->doItemsLayout();
    }

    // The centre of the row of Beta's attempt in the panel's list.
    QPoint BetasAttemptRow() const {
        // Finds the row through the attempt itself, so the point stays on Beta's first attempt
        // whatever order the panel lists it in.
        const TZB_Attempt* attempt = Task("Beta")->fAttempts[0].get();
        const QModelIndex row = Attempts()->Model()->index(Attempts()->Model()->RowOfAttempt(attempt));
        return Attempts()->List()->visualRect(row).center();
    }

    // The item of the open chooser whose entry has `uid`, chosen with "Select".
    static void ChooseInChooser(const QString& uid) {
        ASSERT_TRUE(frmCatCli->PageShown());
        QListWidget* list = frmCatCli->List();
        // Clicks the radio button of each item whose entry has the identifier; when none matches,
        // nothing is clicked and Apply is still pressed.
        for (int i = 0; i < list->count(); ++i) {
            const TZB_Category* entry = TfrmCatCli::EntryOf(list->item(i));
            if (entry && entry->fUID == uid)
                list->itemWidget(list->item(i))->findChild<QRadioButton*>(u"rb"_s)->click();
        }
        frmCatCli->ApplyButton()->click();
    }

    // The item of the open one-combo page with this text, confirmed.
    static void ChooseInCombo(const QString& text) {
        ASSERT_NE(DialogComboBox, nullptr);
        // findText gives -1 when the text is not an entry, and the next assert turns that into a
        // stopped test naming the missing text.
        const int at = DialogComboBox->findText(text);
        ASSERT_GE(at, 0) << text.toStdString() << " is not offered";
        DialogComboBox->setCurrentIndex(at);
        frmForms->btnOneClick(frmForms->btnOne());
    }

    static void ApplyLimitOf2h15() {
        LimitsPage* page = frmForms->LimitPage();
        ASSERT_TRUE(page->PageWidget()->isVisible());
        // The box is ticked before the time is typed; confirmed, 02:15 is the limit of 135 the
        // cases expect, that is 2 × 60 + 15.
        page->cbLimitTime->setChecked(true);
        page->deLimitTime->setText(u"02:15"_s);
        frmForms->btnOneClick(frmForms->btnOne());
    }

    // ---- what the tasks hold ----

    struct TaskState {
        QString group;
        QString client;
        QString category;
        int limit = 0;
        QStringList attempts; // "begin length" of each
        bool operator==(const TaskState&) const = default;
    };

    static TaskState StateOf(const TZB_Task& task) {
        // The group is read through the store's GroupOf, so a task that a rule or merge moved
        // shows its new group's title; attempts keep their order, each as begin time and seconds.
        TaskState state{TaskStore->GroupOf(task)->fTitle, task.fClient, task.fCategory, task.fTimeLimit, {}};
        for (const auto& attempt : task.fAttempts)
            state.attempts.append(attempt->dtBegin.ToQDateTime().toString(u"HH:mm:ss"_s) + u' ' +
                                  QString::number(attempt->iAllSec));
        return state;
    }

    // Keyed by title, so a second task with the same title would replace the first; the fixture's
    // titles are distinct.
    static QMap<QString, TaskState> Snapshot() {
        QMap<QString, TaskState> states;
        for (const auto& task : TaskStore->fItems)
            states.insert(task->fTitle, StateOf(*task));
        return states;
    }

    // Every task as it stood once the change between the inputs was done, but for those named
    // here.
    static void ExpectOnlyChanged(const QMap<QString, TaskState>& between,
                                  const QMap<QString, TaskState>& changed) {
        // The changed states overwrite those from between; every task that is not named keeps its
        // state from between, so any change to it fails the test.
        QMap<QString, TaskState> wanted = between;
        for (auto it = changed.begin(); it != changed.end(); ++it)
            wanted.insert(it.key(), it.value());
        const QMap<QString, TaskState> now = Snapshot();
        // The key sets are compared first, so a task added or removed is caught; then each field
        // is checked on its own under a trace naming the task, so a failure tells which task and
        // which field differ.
        EXPECT_EQ(now.keys(), wanted.keys());
        for (auto it = wanted.begin(); it != wanted.end(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            const TaskState got = now.value(it.key());
            EXPECT_EQ(got.group, it->group);
            EXPECT_EQ(got.client, it->client);
            EXPECT_EQ(got.category, it->category);
            EXPECT_EQ(got.limit, it->limit);
            EXPECT_EQ(got.attempts, it->attempts);
        }
    }

    // Counts only the popups the fake notifier has kept since they were last cleared.
    bool ToldAttemptGone() const {
        for (const auto& popup : notifier_.popups)
            if (popup.text == lng_frmNotify_AttemptGone)
                return true;
        return false;
    }

    // Declared before useClock_, so the clock is built before the scope takes it and outlives it,
    // as members are destroyed in reverse order.
    FakeClock clock_{At(2024, 3, 12, 10, 0, 0)};
    ScopedClock useClock_{clock_};
    QString client_;
    QString category_;
};

using State = PageSubjectsWindowTest::TaskState;

// What a page changes: the states of the tasks it changes, from those before it answered.
class Changes {
public:
    explicit Changes(QMap<QString, State> between) : between_(std::move(between)) {}
    // Each Set starts again from the between state, not from an earlier Set, so a second Set for
    // the same title replaces the first; an unknown title starts from a default State.
    void Set(const QString& title, const std::function<void(State&)>& change) {
        State state = between_.value(title);
        change(state);
        changed_.insert(title, state);
    }
    const QMap<QString, State>& Between() const { return between_; }
    const QMap<QString, State>& Changed() const { return changed_; }

private:
    QMap<QString, State> between_;
    QMap<QString, State> changed_;
};

// One page: how it is opened, which task a rule moves meanwhile (one the page acts on, so that
// its row leaves the selection), how it is answered and what it changes.
struct PageCase {
    const char* name;
    std::function<void(PageSubjectsWindowTest&)> open;
    // The title of the task the rule moves, looked up through Task, so it must be one of the five
    // fixture titles.
    const char* ruleMoves;
    const char* ruleTarget; // the group's identifier
    std::function<void(PageSubjectsWindowTest&)> answer;
    // The page's change to each task it changes, from the states after the change in between.
    std::function<void(const PageSubjectsWindowTest&, Changes&)> changed;
};

// Lets gtest print a case by its name in failure messages instead of its raw bytes.
void PrintTo(const PageCase& page, std::ostream* out) {
    *out << page.name;
}

// Each case has the rule move a task the page acts on: Beta for the attempt cases and for the
// cases on Beta and Delta, and Delta, to GRP1, for the move of Delta and Epsilon into Work.
const PageCase kPages[] = {
    {"AttemptEditor",
     [](PageSubjectsWindowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.ShowBetasAttempts());
         t.Attempts()->f_AttemptDblClick(t.BetasAttemptRow());
         ASSERT_TRUE(frmForms->AttemptEditor()->PageWidget()->isVisible());
     },
     "Beta", "GRP0",
     [](PageSubjectsWindowTest&) {
         frmForms->AttemptEditor()->teAttValue->SetSeconds(180);
         frmForms->btnOneClick(frmForms->btnOne());
     },
     [](const PageSubjectsWindowTest&, Changes& c) {
         c.Set(u"Beta"_s, [](State& s) { s.attempts = {u"09:00:00 180"_s}; });
     }},
    {"AttemptEditorForANewAttempt",
     [](PageSubjectsWindowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.ShowBetasAttempts());
         t.Attempts()->lbTaskAttMouseDown(t.BetasAttemptRow(), Qt::RightButton);
         t.Attempts()->f_AttemptMenuClick(AttemptMenuEntry::AddNew);
         ASSERT_TRUE(frmForms->AttemptEditor()->PageWidget()->isVisible());
     },
     "Beta", "GRP0", [](PageSubjectsWindowTest&) { frmForms->btnOneClick(frmForms->btnOne()); },
     [](const PageSubjectsWindowTest&, Changes& c) {
         // 09:55:00 plus 300 seconds ends at 10:00, the fake clock's start time.
         c.Set(u"Beta"_s, [](State& s) { s.attempts.append(u"09:55:00 300"_s); });
     }},
    {"MoveAttempt",
     [](PageSubjectsWindowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.ShowBetasAttempts());
         t.Attempts()->lbTaskAttMouseDown(t.BetasAttemptRow(), Qt::RightButton);
         t.Attempts()->f_AttemptMenuClick(AttemptMenuEntry::MoveTo);
         ASSERT_EQ(DialogKind, DialogKinds::MoveAttempt);
     },
     "Beta", "GRP0", [](PageSubjectsWindowTest&) { PageSubjectsWindowTest::ChooseInCombo(u"Alpha"_s); },
     [](const PageSubjectsWindowTest&, Changes& c) {
         // The attempt moves whole: Beta has none left, and Alpha, which had none, gets it with
         // its begin and length unchanged.
         c.Set(u"Beta"_s, [](State& s) { s.attempts.clear(); });
         c.Set(u"Alpha"_s, [](State& s) { s.attempts = {u"09:00:00 300"_s}; });
     }},
    {"MergeIntoAGroup",
     [](PageSubjectsWindowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.SelectBetaAndDelta());
         t.Window().f_MultiTasksClick(SeveralTasksPanel::TagMerge);
         ASSERT_TRUE(frmForms->GroupEditPage()->PageWidget()->isVisible());
     },
     "Beta", "GRP0",
     [](PageSubjectsWindowTest&) {
         frmForms->GroupEditPage()->edGroupEditTitle->setText(u"Merged"_s);
         frmForms->btnOneClick(frmForms->btnOne());
     },
     [](const PageSubjectsWindowTest&, Changes& c) {
         // Both tasks end in the new group titled Merged, whichever group the rule or the change
         // in between left them in.
         for (const QString& title : {u"Beta"_s, u"Delta"_s})
             c.Set(title, [](State& s) { s.group = u"Merged"_s; });
     }},
    {"MoveToAGroup",
     [](PageSubjectsWindowTest& t) {
         t.Press("Delta");
         t.Press("Epsilon", true);
         t.Window().f_MultiTasksClick(SeveralTasksPanel::TagMove);
         ASSERT_EQ(DialogKind, DialogKinds::MoveToGroup);
     },
     "Delta", "GRP1", [](PageSubjectsWindowTest&) { PageSubjectsWindowTest::ChooseInCombo(u"Work"_s); },
     [](const PageSubjectsWindowTest&, Changes& c) {
         for (const QString& title : {u"Delta"_s, u"Epsilon"_s})
             c.Set(title, [](State& s) { s.group = u"Work"_s; });
     }},
    {"LimitOfTheSelectedTasks",
     [](PageSubjectsWindowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.SelectBetaAndDelta());
         t.Window().f_MultiTasksPageClick(SeveralTasksField::Limit);
     },
     "Beta", "GRP0", [](PageSubjectsWindowTest&) { PageSubjectsWindowTest::ApplyLimitOf2h15(); },
     [](const PageSubjectsWindowTest&, Changes& c) {
         for (const QString& title : {u"Beta"_s, u"Delta"_s})
             c.Set(title, [](State& s) { s.limit = 135; });
     }},
    {"LimitOfTheEditorsTask",
     [](PageSubjectsWindowTest& t) {
         t.Press("Beta");
         // Opens the page on Beta directly, after pressing Beta; only Beta is expected to change.
         t.Window().f_OpenLimitPage(PageSubjectsWindowTest::Task("Beta"));
     },
     "Beta", "GRP0", [](PageSubjectsWindowTest&) { PageSubjectsWindowTest::ApplyLimitOf2h15(); },
     [](const PageSubjectsWindowTest&, Changes& c) { c.Set(u"Beta"_s, [](State& s) { s.limit = 135; }); }},
    {"ClientOfTheSelectedTasks",
     [](PageSubjectsWindowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.SelectBetaAndDelta());
         t.Window().f_MultiTasksClick(SeveralTasksPanel::TagClient);
     },
     "Beta", "GRP0", [](PageSubjectsWindowTest& t) { PageSubjectsWindowTest::ChooseInChooser(t.client_); },
     [](const PageSubjectsWindowTest& t, Changes& c) {
         for (const QString& title : {u"Beta"_s, u"Delta"_s})
             c.Set(title, [&t](State& s) { s.client = t.client_; });
     }},
    {"CategoryOfTheSelectedTasks",
     [](PageSubjectsWindowTest& t) {
         ASSERT_NO_FATAL_FAILURE(t.SelectBetaAndDelta());
         t.Window().f_MultiTasksClick(SeveralTasksPanel::TagCategory);
     },
     "Beta", "GRP0", [](PageSubjectsWindowTest& t) { PageSubjectsWindowTest::ChooseInChooser(t.category_); },
     [](const PageSubjectsWindowTest& t, Changes& c) {
         for (const QString& title : {u"Beta"_s, u"Delta"_s})
             c.Set(title, [&t](State& s) { s.category = t.category_; });
     }},
};

class PageSubjectsTable : public PageSubjectsWindowTest,
                          public ::testing::WithParamInterface<std::tuple<PageCase, BetweenInputs>> {};

TEST_P(PageSubjectsTable, TheAnswerActsOnWhatThePageWasOpenedFor) {
    const auto& [page, change] = GetParam();
    ChangesBetweenInputs changes(Window(), clock_);
    // The rule is set before the page opens, so a change in between that runs rules moves the
    // named task while the page is open.
    changes.SetRuleMove(Task(page.ruleMoves), QString::fromLatin1(page.ruleTarget));
    ASSERT_NO_FATAL_FAILURE(page.open(*this));
    ASSERT_NO_FATAL_FAILURE(changes.Run(change));
    // Taken after the change in between and before the answer, so what that change did is part of
    // the baseline and only the page's own effect may differ.
    Changes expected(Snapshot());
    page.changed(*this, expected);
    ASSERT_NO_FATAL_FAILURE(page.answer(*this));
    ExpectOnlyChanged(expected.Between(), expected.Changed());
    // No case here loses its attempt, so no popup saying an attempt is gone may appear.
    EXPECT_FALSE(ToldAttemptGone());
}

// Every page is paired with every change between inputs, each pair named as the page, "After",
// then the change's name.
INSTANTIATE_TEST_SUITE_P(PageSubjectsWindow, PageSubjectsTable,
                         ::testing::Combine(::testing::ValuesIn(kPages),
                                            ::testing::ValuesIn(kEveryChangeBetweenInputs)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "After" +
                                    NameOf(std::get<1>(param.param));
                         });

// The attempt a page was opened for went to another task before the answer: the answer changes
// nothing, neither there nor in the task it left, and says so.
TEST_F(PageSubjectsWindowTest, AnAttemptGoneByTheAnswerChangesNothingAndIsTold) {
    const struct {
        const char* name;
        AttemptMenuEntry entry;
        std::function<void()> answer;
    } cases[] = {
        {"editor", AttemptMenuEntry::EditData,
         [] {
             frmForms->AttemptEditor()->teAttValue->SetSeconds(180);
             frmForms->btnOneClick(frmForms->btnOne());
         }},
        {"move", AttemptMenuEntry::MoveTo, [] { ChooseInCombo(u"Alpha"_s); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the popup check sees only this case's answer.
        notifier_.popups.clear();
        TZB_Task* beta = Task("Beta");
        TZB_Task* gamma = Task("Gamma");
        ASSERT_EQ(beta->fAttempts.size(), 1u);
        ASSERT_NO_FATAL_FAILURE(ShowBetasAttempts());
        Attempts()->lbTaskAttMouseDown(BetasAttemptRow(), Qt::RightButton);
        Attempts()->f_AttemptMenuClick(c.entry);
        // As a move of the attempt would take it: unchanged, to the end of Gamma's attempts.
        gamma->fAttempts.push_back(std::move(beta->fAttempts.front()));
        beta->fAttempts.clear();
        // The baseline already contains the move, so the answer must leave even Beta and Gamma as
        // they are now.
        const QMap<QString, TaskState> between = Snapshot();
        ASSERT_NO_FATAL_FAILURE(c.answer());
        // An empty change map: every task has to stand exactly as it did after the move.
        ExpectOnlyChanged(between, {});
        EXPECT_TRUE(ToldAttemptGone());
        // Back to Beta for the next case.
        beta->fAttempts.push_back(std::move(gamma->fAttempts.front()));
        gamma->fAttempts.clear();
        // Presses the second button through btnOneClick before the next case opens a page again.
        frmForms->btnOneClick(frmForms->btnTwo());
    }
}

} // namespace
