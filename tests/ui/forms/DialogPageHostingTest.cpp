/*
 * Checks how dialog pages move from the forms that build them into the main window's dialog layer:
 * at the first show each page stays with its form and builds its controls only when first asked
 * for or opened. Once opened or looked up through f_DialogPage, a page sits under lyRealDialog and
 * must look, take focus and tab as if it had joined the layer from the start; kPages pairs each
 * page with its form and an opener.
 */
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmCatCli.h"
#include "ui/forms/FrmCharts.h"
#include "ui/forms/FrmForms.h"
#include "ui/forms/FrmRichView.h"
#include "ui/forms/FrmWizard.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/FrmMain.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/DateAt.h"
#include "tests/support/TestGuiApplication.h"
#include "tests/support/WindowTestBase.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

namespace {

// What the pages about a task or a group open on.
struct PageSubjects {
    // Both start null; OpenForms sets the task and SetUp sets the group.
    TZB_Task* task = nullptr;
    TZB_Group* group = nullptr;
};

// A dialog page, the form that holds it until it first opens, and a way the program opens it.
struct PageCase {
    const char* page;
    const char* form;
    // Takes the window and the subjects, since some openers call methods of the window and others
    // need the task or group.
    std::function<void(TfrmMain&, const PageSubjects&)> open;
};

// gtest calls this to print a parameter, so failures name the page instead of dumping its bytes.
void PrintTo(const PageCase& c, std::ostream* out) {
    *out << c.page;
}

// Shared by lyBottomButtons and lyTopView, both of which the yes/no question shows, so one opener
// serves both pages.
void OpenQuestion(TfrmMain&, const PageSubjects&) {
    frmForms->dlg_YesNo(u"Delete"_s, u"Delete the task?"_s, true);
}

// Every dialog page, in the order the layer stacks them.
const PageCase kPages[] = {
    {"lyFullCatCliBlock", "frmCatCli",
     [](TfrmMain& window, const PageSubjects&) { window.f_OpenCatCli(DialogKinds::ClientChooser, nullptr); }},
    {"lyReport", "frmForms", [](TfrmMain& window, const PageSubjects&) { window.f_OpenReport(); }},
    {"lyWizardFull", "frmWizard", [](TfrmMain&, const PageSubjects&) { frmWizard->dlg_Wizard(0); }},
    {"lySvod", "frmForms", [](TfrmMain& window, const PageSubjects&) { window.f_OpenSummary(); }},
    {"lySetText", "frmForms",
     [](TfrmMain&, const PageSubjects&) {
         frmForms->dlg_SetText(u"Rename"_s, u"Title:"_s, u"Write the report"_s, 100);
     }},
    {"lyRestore", "frmForms", [](TfrmMain&, const PageSubjects&) { frmForms->dlg_Restore(); }},
    {"lyLang", "frmForms", [](TfrmMain&, const PageSubjects&) { frmForms->dlg_Lang(); }},
    {"lyTRichView", "frmRichView", [](TfrmMain&, const PageSubjects&) { frmRichView->dlg_WorkingNote(); }},
    {"lyCharts", "frmCharts", [](TfrmMain& window, const PageSubjects&) { window.f_OpenCharts(); }},
    {"lyComboBox", "frmForms",
     [](TfrmMain&, const PageSubjects&) { frmForms->dlg_SetComboBox(u"Choose"_s, u"Group:"_s); }},
    {"lyExtRestore", "frmForms",
     [](TfrmMain&, const PageSubjects&) { frmForms->dlg_ExtRestore(u"20240312093000"_s); }},
    {"lyTwoComboBox", "frmForms",
     [](TfrmMain&, const PageSubjects&) {
         frmForms->dlg_SetTwoComboBox(u"Trigger"_s, u"Board:"_s, u"List:"_s);
     }},
    {"lyTwoEditBox", "frmForms",
     [](TfrmMain&, const PageSubjects&) {
         frmForms->dlg_SetTwoEditBox(u"Replace client"_s, u"From"_s, u"To"_s, lng_frmDlg_ClientNoValue, 18,
                                     false);
     }},
    {"lyColorLabelsName", "frmForms",
     [](TfrmMain&, const PageSubjects&) { frmForms->dlg_SetColorLabelsName(); }},
    {"lyColorLabelSet", "frmForms",
     [](TfrmMain&, const PageSubjects&) { frmForms->dlg_SetColorLabels(true, u"0100000001"_s); }},
    {"lyGroupEdit", "frmForms",
     [](TfrmMain&, const PageSubjects& on) { frmForms->dlg_GroupEdit(on.group, false); }},
    {"lyLimits", "frmForms",
     [](TfrmMain&, const PageSubjects&) { frmForms->dlg_SetLimit(At(2024, 3, 14, 17, 30), 90, false); }},
    {"lyAtt", "frmForms", [](TfrmMain&, const PageSubjects& on) { frmForms->dlg_AttNew(nullptr, on.task); }},
    {"lyTextDialog", "frmForms",
     [](TfrmMain&, const PageSubjects&) { frmForms->dlg_Ok(u"Saved"_s, u"The copy is saved."_s); }},
    {"lyBottomButtons", "frmForms", OpenQuestion},
    {"lyTopView", "frmForms", OpenQuestion},
    {"lyInactive", "frmForms", [](TfrmMain&, const PageSubjects&) { frmForms->dlg_Inactive(); }},
};

// What the open layer shows and how it behaves: every visible widget with its place, the focus,
// a round of Tab presses and where focus that strays below the layer comes back to.
struct LayerView {
    QStringList widgets;
    QImage picture;
    QString focus;
    QStringList tabRound;
    QString focusBack;
};

// Builds a slash path from the widget up to, but not including, its window, naming each step by
// object name or else class name; null gives "(none)".
QString NameOf(const QWidget* widget) {
    if (!widget)
        return u"(none)"_s;
    QString path;
    for (const QWidget* part = widget; part && !part->isWindow(); part = part->parentWidget())
        path.prepend(u'/' + (part->objectName().isEmpty()
                                 ? QString::fromLatin1(part->metaObject()->className())
                                 : part->objectName()));
    return path;
}

// One line per entry, so a failing EXPECT_EQ shows the lists as readable text.
std::string Lines(const QStringList& lines) {
    return lines.join(u'\n').toStdString();
}

class DialogPageHosting : public WindowTestBase {
protected:
    void SetUp() override {
        // Cleared before the base fixture's setup so dialog state from an earlier test does not
        // reach the new window.
        ResetDialogState();
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        // An existing group: a new one gets a colour at random.
        group_.fUID = u"GRP7"_s;
        group_.fTitle = u"Errands"_s;
        group_.SetColor(u"lime"_s);
        subjects_.group = &group_;
    }

    void TearDown() override {
        // The forms go first, while what the base fixture set up still stands.
        CloseForms();
        WindowTestBase::TearDown();
    }

    void OpenForms() {
        MainWindowSeams seams = Seams();
        // Replaced by a no-op so that a quit request from the window cannot end the test process.
        seams.quitProgram = [](int) {};
        forms_ = std::make_unique<AppForms>(std::move(seams));
        Window().FormShow();
        // One task in the list, the same in every window of the test.
        subjects_.task = taskUid_.isEmpty() ? nullptr : TaskStore->GetTaskByUID(taskUid_);
        // On the first call taskUid_ is empty; on later calls the stored task is looked up again,
        // and a new one is added only if the store no longer has it.
        if (!subjects_.task)
            subjects_.task = TestWindow::AddListedTask(u"Write the report"_s);
        taskUid_ = subjects_.task->fUID;
        TestWindow::BuildList(Window());
        // A fixed size keeps widget geometries and grabbed pictures comparable between passes.
        Window().resize(1060, 620);
        // The window must be active for the focus and Tab presses in View to mean anything.
        ASSERT_TRUE(ShowActive(Window()));
    }

    void CloseForms() {
        forms_.reset();
        ResetDialogState();
    }

    TfrmMain& Window() const { return forms_->Main(); }
    // Searches only the window's descendants, so a page its form still holds is not found.
    QWidget* Find(const QString& name) const { return Window().findChild<QWidget*>(name); }

    // Matches by object name among the five form globals, skipping any that is null; returns null
    // when none matches.
    static PageHostForm* FormNamed(const char* name) {
        const QString wanted = QString::fromLatin1(name);
        for (PageHostForm* form :
             std::initializer_list<PageHostForm*>{frmForms, frmCatCli, frmWizard, frmRichView, frmCharts})
            if (form && form->objectName() == wanted)
                return form;
        return nullptr;
    }

    // The question page opened and cancelled first, so that the page of `c` joins a layer that
    // already holds the title and button bars; not for the question's own pages.
    void OpenAndCancelAQuestionBefore(const PageCase& c) {
        // Pages the question itself shows are skipped, since opening the question is their own
        // opener.
        for (const char* own : {"lyTextDialog", "lyBottomButtons", "lyTopView"})
            if (qstrcmp(c.page, own) == 0)
                return;
        OpenQuestion(Window(), subjects_);
        frmForms->glyCloseDialogClick();
        ASSERT_TRUE(Find(u"lyDialogBlack"_s)->isHidden());
    }

    LayerView View() const {
        LayerView view;
        QWidget* layer = Find(u"lyDialogBlack"_s);
        // Only visible widgets are listed, with positions relative to each widget's own parent, so
        // a page placed differently shows up as a differing line.
        for (const QWidget* widget : layer->findChildren<QWidget*>())
            if (widget->isVisible())
                view.widgets.append(NameOf(widget) + u' ' + QString::number(widget->x()) + u',' +
                                    QString::number(widget->y()) + u' ' + QString::number(widget->width()) +
                                    u'x' + QString::number(widget->height()));
        view.picture = Find(u"lyRealDialog"_s)->grab().toImage();
        view.focus = NameOf(QApplication::focusWidget());
        // Each press goes to whichever widget holds focus now, so the six entries trace the actual
        // Tab chain.
        for (int press = 0; press < 6; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            view.tabRound.append(NameOf(QApplication::focusWidget()));
        }
        Find(u"edNewTaskTitle"_s)->setFocus();
        view.focusBack = NameOf(QApplication::focusWidget());
        return view;
    }

    std::unique_ptr<AppForms> forms_;
    PageSubjects subjects_;

private:
    // Lives as long as the fixture, so subjects_.group stays valid across both passes of a test.
    TZB_Group group_;
    QString taskUid_;
    // A fixed time keeps date-dependent texts and pictures equal between passes; scopedClock_ is
    // declared after it, so the clock exists when installed and outlives its removal.
    FakeClock clock_{At(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
};

// Before any lookup no page is in the window and each is with its form; after f_DialogPage has
// been called for all, no form has a direct child whose name starts with "ly", so the table covers
// every page.
TEST_F(DialogPageHosting, TheFirstShowLeavesEveryPageWithItsForm) {
    ASSERT_NO_FATAL_FAILURE(OpenForms());

    for (const PageCase& c : kPages) {
        const QString name = QString::fromLatin1(c.page);
        EXPECT_EQ(Find(name), nullptr) << c.page;
        PageHostForm* form = FormNamed(c.form);
        ASSERT_NE(form, nullptr) << c.form;
        EXPECT_NE(form->Page(name), nullptr) << c.page;
    }
    // The table names every page the forms hold: once each is looked up, no form keeps one.
    for (const PageCase& c : kPages)
        EXPECT_NE(Window().f_DialogPage(QString::fromLatin1(c.page)), nullptr) << c.page;
    for (const char* formName : {"frmForms", "frmCatCli", "frmWizard", "frmRichView", "frmCharts"})
        for (const QWidget* left : FormNamed(formName)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_FALSE(left->objectName().startsWith(u"ly"_s))
                << formName << " still holds " << NameOf(left).toStdString();
}

// The pages of the dialog pages' form and the charts' page build their controls when first asked
// for, the wizard's, the note editor's and the chooser's at their first opening; the title and
// button bars are the frame every page shows in.
bool BuiltWhenFirstAskedFor(const PageCase& c) {
    // Every page of these four forms counts; of frmForms, all pages but the two bars do.
    for (const char* form : {"frmWizard", "frmCharts", "frmRichView", "frmCatCli"})
        if (qstrcmp(c.form, form) == 0)
            return true;
    return qstrcmp(c.form, "frmForms") == 0 && qstrcmp(c.page, "lyTopView") != 0 &&
           qstrcmp(c.page, "lyBottomButtons") != 0;
}

// The captions and the hints of a page.
QStringList PageTexts(const QWidget* page) {
    QStringList texts;
    // Collects label texts and non-empty tool tips from every descendant, nested ones included.
    for (const QWidget* widget : page->findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts.append(label->text());
        if (!widget->toolTip().isEmpty())
            texts.append(widget->toolTip());
    }
    return texts;
}

TEST_F(DialogPageHosting, TheFirstShowBuildsNoPageThatIsBuiltWhenFirstAskedFor) {
    ASSERT_NO_FATAL_FAILURE(OpenForms());

    // Built-on-demand pages must still have no child widgets after the first show.
    for (const PageCase& c : kPages) {
        if (!BuiltWhenFirstAskedFor(c))
            continue;
        const QWidget* page = FormNamed(c.form)->Page(QString::fromLatin1(c.page));
        ASSERT_NE(page, nullptr) << c.page;
        EXPECT_TRUE(page->findChildren<QWidget*>().isEmpty()) << c.page << " is built";
    }
    // Opening one builds that one only.
    frmForms->dlg_SetLimit(At(2024, 3, 14, 17, 30), 90, false);
    // lyLimits is found in the window now, since opening moved it; lyAtt, never opened, is still
    // in frmForms and still empty.
    EXPECT_FALSE(Find(u"lyLimits"_s)->findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(frmForms->Page(u"lyAtt"_s)->findChildren<QWidget*>().isEmpty());
}

TEST_F(DialogPageHosting, PagesBuiltBeforeAndAfterALanguageChangeShowTheNewTexts) {
    ASSERT_NO_FATAL_FAILURE(OpenForms());
    // Copied before the change, because the language switch overwrites the global text.
    const QString englishLimitText = lng_frmDlg_lblLimitPlanTxt;
    // Built before the change.
    frmForms->dlg_SetLimit(At(2024, 3, 14, 17, 30), 90, false);
    frmForms->glyCloseDialogClick();

    Window().f_SetNormalLang(u"ru"_s, true);
    Window().f_ChangeAllLang();
    // Ensures the Russian text really differs, or the checks below would pass with English texts.
    ASSERT_NE(lng_frmDlg_lblLimitPlanTxt, englishLimitText);

    struct Shown {
        const char* page;
        // A pointer to the global text, read only after the change, so it yields the new
        // language's value.
        const QString* text;
        std::function<void()> open;
    };
    const Shown shown[] = {
        {"lyLimits", &lng_frmDlg_lblLimitPlanTxt,
         [] { frmForms->dlg_SetLimit(At(2024, 3, 14, 17, 30), 90, false); }},
        {"lyGroupEdit", &lng_Group_edTitleEdit, [this] { frmForms->dlg_GroupEdit(subjects_.group, false); }},
        {"lyAtt", &lng_frmDlg_AttEditorValue, [this] { frmForms->dlg_AttNew(nullptr, subjects_.task); }},
        {"lyCharts", &lng_frmCharts_lblPeriod, [this] { Window().f_OpenCharts(); }},
        {"lyTRichView", &lng_frmRVEdit_TFontBold, [] { frmRichView->dlg_WorkingNote(); }},
        {"lyFullCatCliBlock", &lng_frmHint_FilterClear,
         [this] { Window().f_OpenCatCli(DialogKinds::ClientChooser, nullptr); }},
    };
    for (const Shown& each : shown) {
        SCOPED_TRACE(each.page);
        each.open();
        const QWidget* page = Find(QString::fromLatin1(each.page));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(PageTexts(page).contains(*each.text)) << PageTexts(page).join(u'|').toStdString();
        frmForms->glyCloseDialogClick();
    }
    // Puts the English texts back for the tests that follow.
    SetAppTextsEn();
}

class DialogPageFirstOpening : public DialogPageHosting, public ::testing::WithParamInterface<PageCase> {};

// Runs two passes: first every page joins through f_DialogPage in table order, giving the
// reference view; then a fresh window opens only this page, and the two views must match in
// widgets, picture, focus, Tab round and focus return.
TEST_P(DialogPageFirstOpening, JoinsTheLayerThenAndShowsAsIfItHadBeenThereFromTheStart) {
    const PageCase& c = GetParam();
    const QString name = QString::fromLatin1(c.page);

    // How the page shows when every page joined the layer at the first show, in the table's order.
    ASSERT_NO_FATAL_FAILURE(OpenForms());
    for (const PageCase& each : kPages)
        ASSERT_NE(Window().f_DialogPage(QString::fromLatin1(each.page)), nullptr);
    // Both passes open and cancel the question first, so the bars are in the layer the same way in
    // each.
    ASSERT_NO_FATAL_FAILURE(OpenAndCancelAQuestionBefore(c));
    c.open(Window(), subjects_);
    const LayerView hostedFromTheStart = View();
    // The next OpenForms builds new forms, so every page starts with its form again.
    CloseForms();

    ASSERT_NO_FATAL_FAILURE(OpenForms());
    ASSERT_NO_FATAL_FAILURE(OpenAndCancelAQuestionBefore(c));
    PageHostForm* form = FormNamed(c.form);
    ASSERT_NE(form, nullptr);
    QWidget* page = form->Page(name);
    ASSERT_NE(page, nullptr) << "with its form until opened";
    ASSERT_EQ(Find(name), nullptr);

    c.open(Window(), subjects_);

    EXPECT_EQ(page->parentWidget(), Find(u"lyRealDialog"_s));
    // Opening hands the page over: the form no longer returns it.
    EXPECT_EQ(form->Page(name), nullptr);
    EXPECT_TRUE(page->isVisible());
    const LayerView firstOpened = View();
    EXPECT_EQ(Lines(firstOpened.widgets), Lines(hostedFromTheStart.widgets));
    EXPECT_TRUE(firstOpened.picture == hostedFromTheStart.picture) << "the page looks the same";
    EXPECT_EQ(firstOpened.focus.toStdString(), hostedFromTheStart.focus.toStdString());
    EXPECT_EQ(Lines(firstOpened.tabRound), Lines(hostedFromTheStart.tabRound));
    EXPECT_EQ(firstOpened.focusBack.toStdString(), hostedFromTheStart.focusBack.toStdString());

    // Closed, it stays in the layer, and opens there again.
    Window().f_HideAllDialogs();
    Find(u"lyDialogBlack"_s)->hide();
    c.open(Window(), subjects_);
    EXPECT_EQ(page->parentWidget(), Find(u"lyRealDialog"_s));
    EXPECT_TRUE(page->isVisible());
}

// Names each instance after its page; the page names are letters only, which gtest accepts as test
// names.
INSTANTIATE_TEST_SUITE_P(EveryPage, DialogPageFirstOpening, ::testing::ValuesIn(kPages),
                         [](const auto& param) { return std::string(param.param.page); });

} // namespace
