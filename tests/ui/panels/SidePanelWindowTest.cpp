#include "ui/main/FrmMain.h"

#include "core/rules/RulesSeam.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/list/TaskListModel.h"
#include "ui/panels/SidePanel.h"
#include "ui/panels/SidePanelFrame.h"

#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Makes every task it is asked about important, and remembers whom it was asked about.
class MakeImportantRules final : public RulesSeam {
public:
    // Titles in call order: a test compares the list to prove the rules ran for one task, or
    // clears it and expects it to stay empty.
    QStringList asked;
    // Returns the task's own settings with RulesUpdate and Important set, so applying the request
    // leaves a visible mark (fImportant) that a test can read back.
    std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(TZB_Task& task, bool) override {
        asked.append(task.fTitle);
        std::unique_ptr<TZB_TaskSettings> request = task.GetSettings();
        request->RulesUpdate = true;
        request->Important = true;
        return request;
    }
    void CheckForBroken() override {}
};

// An editor stand-in that shows which task it was filled for.
class FakeEditor final : public SidePanel {
public:
    using SidePanel::SidePanel;
    // One entry per ShowTask call, with "-" for a null task, so a test can tell a fresh fill from
    // a mere tab switch.
    QStringList filledFor;
    void ApplyLanguage() override {}

protected:
    void BuildBlocks() override {}
    void ShowTask(TZB_Task* task) override { filledFor.append(task ? task->fTitle : u"-"_s); }
};

// The real window over three listed tasks, its editor place held by a stand-in.
class SidePanelWindowTest : public WindowTestBase {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        MainWindowSeams seams = Seams();
        // Quitting is turned into a no-op for every test.
        seams.quitProgram = [](int) {};
        // Each question's title is kept in order; the answer is yes unless a test sets answerYes_
        // to false, so deletions go through by default.
        seams.askYesNo = [this](QWidget*, const QString& title, const QString&) {
            questions_.append(title);
            return answerYes_;
        };
        seams.rules = &rules_;
        OpenWindow(std::move(seams));
        // The filter is set before BuildList, so the three tasks are listed under it.
        CurrentFilter = FilterActive;
        a_ = TestWindow::AddListedTask(u"Alpha"_s);
        b_ = TestWindow::AddListedTask(u"Beta"_s);
        c_ = TestWindow::AddListedTask(u"Gamma"_s);
        TestWindow::BuildList(*window_);
        frame_ = window_->SidePanels();
        editor_ = new FakeEditor(nullptr);
        frame_->SetPanel(spEditTask, editor_);
        statusBar_ = new QWidget;
        frame_->SetEditorStatusBar(statusBar_);
        checkLists_ = new QWidget;
        frame_->SetCheckListTab(checkLists_);
    }

    // Maps a task to its list row; a null task becomes row -1, a press on no row, which clears the
    // selection. ctrl adds the row to the selection instead of replacing it.
    void Press(TZB_Task* task, bool ctrl = false) {
        window_->lstBoxTasksMouseDown(task ? window_->TaskList()->RowOfTask(task) : -1, Qt::LeftButton, ctrl);
    }

    // Visibility is judged relative to the window, so it works without the window being on screen;
    // a missing widget counts as hidden.
    bool Shows(const char* name) const {
        auto* widget = window_->findChild<QWidget*>(QString::fromLatin1(name));
        return widget && widget->isVisibleTo(window_.get());
    }

    // An absent label reads as an empty string rather than failing.
    QString Text(const char* name) const {
        auto* label = window_->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    MakeImportantRules rules_;
    QStringList questions_;
    bool answerYes_ = true;
    TZB_Task* a_ = nullptr;
    TZB_Task* b_ = nullptr;
    TZB_Task* c_ = nullptr;
    SidePanelFrame* frame_ = nullptr;
    FakeEditor* editor_ = nullptr;
    QWidget* statusBar_ = nullptr;
    QWidget* checkLists_ = nullptr;
};

// The column appears with the first selected task and goes when the selection is cleared; the
// separator narrows from 8 to 1 while it shows.
TEST_F(SidePanelWindowTest, OneSelectedTaskShowsTheEditorAndClearingTheSelectionHidesTheColumn) {
    EXPECT_FALSE(Shows("pnlAllRight"));
    Press(a_);
    EXPECT_TRUE(Shows("pnlAllRight"));
    EXPECT_TRUE(Shows("pnlTaskEdit"));
    EXPECT_TRUE(Shows("lyEditTask"));
    EXPECT_TRUE(statusBar_->isVisibleTo(window_.get())) << "the editor's status bar sits in its bar";
    EXPECT_TRUE(Shows("lyTasksTopViewPanel"));
    EXPECT_EQ(frame_->DataTab()->findChild<QLabel*>()->text(), u"Task data"_s);
    EXPECT_EQ(frame_->CheckListsTab()->findChild<QLabel*>()->text(), u"Checklists"_s);
    EXPECT_FALSE(Shows("lySettHide"));
    EXPECT_EQ(window_->findChild<QWidget*>(u"pnlSeporator3"_s)->width(), 1);
    EXPECT_EQ(window_->f_CurrentPanel(), spEditTask);
    EXPECT_EQ(window_->f_CurrentTask(), a_);
    EXPECT_EQ(editor_->filledFor, QStringList{u"Alpha"_s});

    // Closing the editor applies the rules to its task exactly once, here only Alpha, and the
    // request makes Alpha important.
    Press(nullptr);
    EXPECT_FALSE(Shows("pnlAllRight"));
    EXPECT_EQ(window_->f_CurrentPanel(), spNone);
    EXPECT_EQ(window_->findChild<QWidget*>(u"pnlSeporator3"_s)->width(), 8);
    EXPECT_EQ(rules_.asked, QStringList{u"Alpha"_s}) << "the editor's task met the rules as it closed";
    EXPECT_TRUE(a_->fImportant);
}

// A press while the settings show does not swap the panel; F2 then opens the editor for the task
// that was pressed.
TEST_F(SidePanelWindowTest, F2OpensTheEditorOfTheTaskPressedWhileTheSettingsShow) {
    window_->loSettingsClick();
    EXPECT_TRUE(Shows("pnlSettings"));
    EXPECT_TRUE(Shows("lySettHide"));
    EXPECT_EQ(Text("f_pnl_LabelSettHide"), u"Hide settings"_s);

    Press(b_);
    EXPECT_TRUE(Shows("pnlSettings")) << "the selection waits while the settings show";
    EXPECT_FALSE(Shows("pnlTaskEdit"));

    window_->FormKeyDown(Qt::Key_F2);
    EXPECT_TRUE(Shows("pnlTaskEdit"));
    EXPECT_FALSE(Shows("pnlSettings"));
    EXPECT_FALSE(Shows("lySettHide"));
    EXPECT_EQ(window_->f_CurrentTask(), b_);
    EXPECT_EQ(editor_->filledFor, QStringList{u"Beta"_s});

    // The hide bar's glyph closes the column; F2 has no task to open until the next press.
    pointer::Click(window_->findChild<Glyph*>(u"editHide"_s));
    // Reopening the settings and using the hide link closes the whole column. F2 then finds no
    // task to open because none was pressed since.
    window_->loSettingsClick();
    pointer::Click(window_->findChild<QWidget*>(u"lySettHideLink"_s));
    EXPECT_FALSE(Shows("pnlAllRight"));
    window_->FormKeyDown(Qt::Key_F2);
    EXPECT_FALSE(Shows("pnlAllRight"));
}

// The Tag property tells the tabs apart: 1 for the checklists, 0 for the task data.
TEST_F(SidePanelWindowTest, TheChosenTabStaysWhenAnotherTaskIsOpened) {
    Press(a_);
    pointer::Click(frame_->CheckListsTab());
    EXPECT_TRUE(Shows("lyCheckBox"));
    EXPECT_TRUE(checkLists_->isVisibleTo(window_.get()));
    EXPECT_FALSE(Shows("pnlTaskEdit"));
    EXPECT_EQ(frame_->CheckListsTab()->property("Tag").toInt(), 1);
    EXPECT_EQ(frame_->DataTab()->property("Tag").toInt(), 0);

    // Opening another task keeps the checklists tab chosen rather than falling back to the data
    // tab.
    Press(b_);
    EXPECT_EQ(window_->f_CurrentTask(), b_);
    EXPECT_TRUE(Shows("lyCheckBox")) << "the check lists of the next task";
    EXPECT_FALSE(Shows("pnlTaskEdit"));

    pointer::Click(frame_->DataTab());
    EXPECT_TRUE(Shows("pnlTaskEdit"));
    EXPECT_FALSE(Shows("lyCheckBox"));
    // The editor was filled once per opened task, not again on the tab click.
    EXPECT_EQ(editor_->filledFor, (QStringList{u"Alpha"_s, u"Beta"_s}))
        << "switching tabs fills nothing again";
}

// The counters sum the selected tasks' seconds, 3600 + 60 = 3660, and count none of the two as
// completed. A ctrl-press on Gamma raises the count to 3.
TEST_F(SidePanelWindowTest, SeveralTasksShowTheirCounters) {
    a_->fAllSec = 3600;
    b_->fAllSec = 60;
    Press(a_);
    Press(b_, true);
    EXPECT_TRUE(Shows("pnlMultiTasks"));
    EXPECT_FALSE(Shows("pnlTaskEdit"));
    EXPECT_EQ(Text("f_pnl_MLT_Count"), u"Number of tasks: 2"_s);
    EXPECT_EQ(Text("f_pnl_MLT_Time"), u"Total time: "_s + TZB_Main::SecondsToString(3660, false));
    EXPECT_EQ(Text("f_pnl_MLT_Completed"), u"Completed: 0 of 2"_s);
    Press(c_, true);
    EXPECT_EQ(Text("f_pnl_MLT_Count"), u"Number of tasks: 3"_s);
}

TEST_F(SidePanelWindowTest, TheAttemptCountLinkShowsTheAttemptsAndClosingThemReturnsToTheEditor) {
    Press(a_);
    // Link 7 swaps the editor for the attempts panel and puts the task's title in the top title
    // bar.
    window_->f_PanelLinkClick(7);
    EXPECT_TRUE(Shows("pnlTaskAtt"));
    EXPECT_FALSE(Shows("pnlTaskEdit"));
    EXPECT_TRUE(Shows("lyTopTitle"));
    EXPECT_EQ(Text("lblTopTitle"), u"Alpha"_s);
    EXPECT_EQ(Text("f_pnl_LabelSettHide"), u"Hide etitor"_s);

    // Hiding the attempts panel goes back to the editor for the same task instead of closing the
    // column.
    window_->f_HidePanel(nullptr);
    EXPECT_TRUE(Shows("pnlTaskEdit"));
    EXPECT_FALSE(Shows("pnlTaskAtt"));
    EXPECT_FALSE(Shows("lyTopTitle"));
    EXPECT_EQ(window_->f_CurrentTask(), a_);
}

TEST_F(SidePanelWindowTest, TheTopTitleIsCutAtAWordOnlyBeyondEightyCharacters) {
    // "word " is five characters, so sixteen repeats give exactly 80 ending in a space. Adding "x"
    // makes 81, and 2000 repeats make 10000.
    const QString eighty = QString(u"word "_s).repeated(16).left(80);
    const QString eightyOne = eighty + u"x"_s;
    ASSERT_EQ(eighty.size(), 80);
    const struct {
        QString title;
        bool trimmed;
    } cases[] = {{eighty, false}, {eightyOne, true}, {QString(u"word "_s).repeated(2000), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.size());
        a_->fTitle = c.title;
        // Clearing and pressing again reopens the task, so the top title is rebuilt from the new
        // fTitle.
        Press(nullptr);
        Press(a_);
        window_->f_PanelLinkClick(7);
        const QString shown = Text("lblTopTitle");
        if (!c.trimmed) {
            EXPECT_EQ(shown, c.title);
            continue;
        }
        // A cut title ends in an ellipsis. The kept text is a prefix, and the character after it
        // in the full title is a space, so the cut falls at a word's end.
        ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
        const QString kept = shown.chopped(1);
        EXPECT_LT(kept.size(), c.title.size());
        EXPECT_TRUE(c.title.startsWith(kept));
        EXPECT_EQ(c.title.at(kept.size()), u' ') << "cut at the end of a word";
    }
}

TEST_F(SidePanelWindowTest, DeletingTheShownTaskClosesItsPanelWithoutItsRules) {
    const struct {
        const char* name;
        bool attempts;
    } cases[] = {{"editor", false}, {"attempts", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZB_Task* doomed = TestWindow::AddListedTask(u"Doomed"_s);
        // The UID is copied first because the task pointer must not be read after the delete.
        const QString doomedUid = doomed->fUID; // the task is gone after the delete
        TestWindow::BuildList(*window_);
        Press(doomed);
        if (c.attempts)
            window_->f_PanelLinkClick(7);
        // Cleared so that any rules call made while the deleted task's panel closes would show up.
        rules_.asked.clear();
        window_->f_TaskMenuDelete();
        EXPECT_EQ(TaskStore->GetTaskByUID(doomedUid), nullptr) << "the question was answered yes";
        EXPECT_EQ(window_->f_CurrentPanel(), spNone);
        EXPECT_FALSE(Shows("pnlAllRight"));
        EXPECT_EQ(window_->f_CurrentTask(), nullptr);
        EXPECT_TRUE(rules_.asked.isEmpty());
    }
}

// Each of these tags toggles its menu: the first click opens it, the second hides it.
TEST_F(SidePanelWindowTest, TheSettingsLinksToggleTheirMenusAndTheMaintenanceLinkAsksFirst) {
    const struct {
        int tag;
        const char* menu;
    } cases[] = {{9, "ppLang"}, {12, "ppSaveAndArchive"}, {14, "ppAppUpdate"}, {20, "ppSettNotify"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        auto* menu = window_->findChild<QMenu*>(QString::fromLatin1(c.menu));
        ASSERT_NE(menu, nullptr);
        window_->f_PanelLinkClick(c.tag);
        EXPECT_TRUE(menu->isVisible());
        window_->f_PanelLinkClick(c.tag);
        EXPECT_FALSE(menu->isVisible());
    }

    // With the settings shown, each menu opens under its own row, wherever the pointer is.
    window_->setGeometry(0, 0, 800, 560);
    window_->show();
    window_->loSettingsClick();
    // The pointer is parked in a corner so a menu placed at the pointer would be caught.
    QCursor::setPos(3, 3);
    int placed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        QWidget* row = nullptr;
        // The row is the settings child whose Tag equals the link's tag; if several match, the
        // last one found is used.
        for (QWidget* link : window_->findChild<QWidget*>(u"pnlSettings"_s)->findChildren<QWidget*>())
            if (link->property("Tag").toInt() == c.tag)
                row = link;
        ASSERT_NE(row, nullptr);
        auto* menu = window_->findChild<QMenu*>(QString::fromLatin1(c.menu));
        window_->f_PanelLinkClick(c.tag);
        ASSERT_TRUE(menu->isVisible());
        // The screen may push a menu that would not fit; one that fits stands right under its row.
        const QPoint under = row->mapToGlobal(QPoint(0, row->height()));
        // Only a menu that fits below its row on the screen is checked. placed must end above zero
        // so at least one case was really compared.
        if (under.y() + menu->height() <= menu->screen()->geometry().bottom()) {
            EXPECT_EQ(menu->y(), under.y());
            ++placed;
        }
        menu->close();
    }
    EXPECT_GT(placed, 0);
    window_->loSettingsClick();

    // The maintenance link first asks; answering no records the question title and runs nothing.
    answerYes_ = false;
    window_->f_PanelLinkClick(19);
    EXPECT_EQ(questions_, QStringList{u"Application database maintenance"_s});

    // Tags without a target yet, and tags no link has, change nothing.
    for (int tag : {0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 13, 15, 16, 17, 18, 21, 22, -1}) {
        window_->f_PanelLinkClick(tag);
        EXPECT_EQ(window_->f_CurrentPanel(), spNone) << tag;
    }
}

// Each case opens from the settings, so the Trello and rules panels replace pnlSettings and share
// the lyTrelloDop bar with its "Additionally" status.
TEST_F(SidePanelWindowTest, TheTrelloAndRulesPanelsShowTheirTitleAndBarAndReturnToTheSettings) {
    const struct {
        TShowPanel panel;
        const char* place;
        QString title;
    } cases[] = {{spTrelloBoards, "pnlTrelloDop", u"Syncable Trello boards"_s},
                 {spTrelloTasks, "pnlTrelloDop", u"Trello cards excluded from syncing"_s},
                 {spRulesEditor, "pnlRules", u"Rules editor"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        window_->loSettingsClick();
        window_->f_ShowPanel(c.panel);
        EXPECT_TRUE(Shows(c.place));
        EXPECT_FALSE(Shows("pnlSettings"));
        EXPECT_EQ(Text("lblTopTitle"), c.title);
        EXPECT_TRUE(Shows("lyTrelloDop"));
        EXPECT_EQ(Text("f_pnl_TrelloDopStatus"), u"Additionally"_s);
        // The bar's link does not act directly; it emits linkClicked with tag 11 from the frame.
        QSignalSpy links(frame_, &SidePanelFrame::linkClicked);
        pointer::Click(window_->findChild<QWidget*>(u"lyTrelloDopLink"_s));
        ASSERT_EQ(links.size(), 1);
        EXPECT_EQ(links.at(0).at(0).toInt(), 11);

        // Several tasks wait while the rules editor shows, as they do over the settings.
        Press(a_);
        Press(b_, true);
        EXPECT_EQ(window_->f_CurrentPanel(), c.panel);
        EXPECT_FALSE(Shows("pnlMultiTasks"));

        // The bar's own glyph closes the panel, as the hide bar's does.
        pointer::Click(window_->findChild<Glyph*>(u"editTrelloHide"_s));
        EXPECT_TRUE(Shows("pnlSettings"));
        EXPECT_FALSE(Shows("lyTrelloDop"));
        // Closing the panel goes back to the settings, so a further click is needed to hide the
        // column. Clearing the selection then leaves a clean start for the next case.
        window_->loSettingsClick();
        EXPECT_FALSE(Shows("pnlAllRight"));
        Press(nullptr);
    }
}

// Each bar link is transparent until the pointer enters, fully opaque while it stays, and
// transparent again once it leaves.
TEST_F(SidePanelWindowTest, TheBarsLinksShowAPlateUnderThePointer) {
    window_->show();
    for (const char* name : {"lySettHideLink", "lyTrelloDopLink"}) {
        SCOPED_TRACE(name);
        auto* link = window_->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(link, nullptr);
        EXPECT_DOUBLE_EQ(WidgetOpacity(link), 0);
        pointer::Enter(link);
        EXPECT_DOUBLE_EQ(WidgetOpacity(link), 1);
        pointer::Leave(link);
        EXPECT_DOUBLE_EQ(WidgetOpacity(link), 0);
    }
}

TEST_F(SidePanelWindowTest, TheShownBarsAndTitleFollowAChangeOfLanguage) {
    const struct {
        TShowPanel panel;
        const char* label;
        // Pointers to the language strings, so the expected text is read after each switch instead
        // of being fixed at the start.
        const QString* text;
    } cases[] = {{spSettings, "f_pnl_LabelSettHide", &lng_frmMain_SettHide},
                 {spAttTask, "f_pnl_LabelSettHide", &lng_frmMain_TaskAttHide},
                 {spTrelloBoards, "f_pnl_TrelloDopStatus", &lng_frmMain_Additionally},
                 {spTrelloBoards, "lblTopTitle", &lng_frmMain_TrelloBoardEditorTitle},
                 {spTrelloTasks, "lblTopTitle", &lng_frmMain_TrelloCardExcludedCardsTitle},
                 {spRulesEditor, "lblTopTitle", &lng_frmMain_RulesEditorTitle}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        window_->f_SetNormalLang(u"en"_s, true);
        window_->f_ChangeAllLang();
        Press(a_);
        if (c.panel == spAttTask)
            window_->f_PanelLinkClick(7);
        else
            window_->f_ShowPanel(c.panel);
        const QString english = Text(c.label);
        ASSERT_EQ(english, *c.text);

        window_->f_SetNormalLang(u"ru"_s, true);
        window_->f_ChangeAllLang();
        // After switching to ru the shown text must differ from the English one and equal the
        // string's new value, so the label was really re-read.
        EXPECT_NE(Text(c.label), english);
        EXPECT_EQ(Text(c.label), *c.text);
        // Two hides and a cleared selection reset the column before the next case.
        window_->f_HidePanel(nullptr);
        window_->f_HidePanel(nullptr);
        Press(nullptr);
    }
}

// No caption of the settings and several-tasks panels, nor of the hide bar, is cut in either
// built-in language: a caption too long for one line takes two.
TEST_F(SidePanelWindowTest, NoPanelCaptionIsCutInEitherLanguage) {
    for (const QString& language : {u"en"_s, u"ru"_s}) {
        SCOPED_TRACE(language.toStdString());
        window_->f_SetNormalLang(language, true);
        window_->f_ChangeAllLang();
        window_->f_ShowPanel(spSettings);
        for (const char* place : {"pnlSettings", "pnlMultiTasks", "lySettHide"}) {
            auto* panel = window_->findChild<QWidget*>(QString::fromLatin1(place));
            ASSERT_NE(panel, nullptr) << place;
            int checked = 0;
            const auto inMenu = [](const QWidget* widget) {
                for (; widget; widget = widget->parentWidget())
                    if (qobject_cast<const QMenu*>(widget))
                        return true;
                return false;
            };
            for (const QLabel* label : panel->findChildren<QLabel*>()) {
                // The panels' popups lay their entries out only when they open.
                if (label->text().isEmpty() || label->objectName() == u"f_pnl_LabelAppInfo"_s ||
                    inMenu(label))
                    continue;
                const QRect room = label->contentsRect();
                // The room's height is stretched by 1000 so wrapped text can grow downward. The
                // needed box is then compared with the label's real contents rect, and any
                // overflow in width or height counts as a cut.
                const QRect needed = label->fontMetrics().boundingRect(
                    room.adjusted(0, 0, 0, 1000), Qt::AlignLeft | (label->wordWrap() ? Qt::TextWordWrap : 0),
                    label->text());
                EXPECT_LE(needed.width(), room.width()) << label->text().toStdString();
                EXPECT_LE(needed.height(), room.height()) << label->text().toStdString();
                ++checked;
            }
            // At least one label per panel must be measured, so an empty or skipped panel cannot
            // pass unnoticed.
            EXPECT_GT(checked, 0) << place;
        }
        window_->f_HidePanel(nullptr);
    }
}

TEST_F(SidePanelWindowTest, APanelPutInLaterTakesThePlaceAndItsLinksReachTheWindow) {
    auto* attempts = new FakeEditor(nullptr);
    // SetPanel gives the new panel the place's object name and removes the placeholder, so exactly
    // one widget holds that name.
    frame_->SetPanel(spAttTask, attempts);
    EXPECT_EQ(attempts->objectName(), u"pnlTaskAtt"_s);
    EXPECT_EQ(window_->findChildren<QWidget*>(u"pnlTaskAtt"_s).size(), 1) << "the placeholder is gone";
    Press(a_);
    // The attempts panel's link 7 is the attempt count link of the editor: the editor forwards it.
    emit editor_->linkClicked(7);
    EXPECT_EQ(window_->f_CurrentPanel(), spAttTask);
    EXPECT_EQ(attempts->filledFor, QStringList{u"Alpha"_s});
}

} // namespace
