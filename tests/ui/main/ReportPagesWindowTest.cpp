#include "core/store/TaskStore.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Category.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/forms/AppForms.h"
#include "ui/forms/FrmCatCli.h"
#include "ui/forms/FrmCharts.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/DialogFrameBars.h"
#include "ui/pages/ReportPage.h"
#include "ui/pages/SummaryPage.h"

#include "tests/support/ChooserRowClick.h"
#include "tests/support/WindowTestBase.h"

#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTitleHeight = DialogFrameBars::kTitleHeight;

// The report, summary and charts pages in the real window, with the client and category chooser
// they open.
class ReportPagesWindowTest : public WindowTestBase {
protected:
    void SetUp() override {
        ResetDialogState();
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        OpenForms();
        acme_ = TaskStore->CreateCategory(u"CLI-acme"_s, u"Acme"_s,
                                          TaskStore->GetBlankCategory(true, true)->fUID, true);
        bolt_ = TaskStore->CreateCategory(u"CLI-bolt"_s, u"Bolt"_s,
                                          TaskStore->GetBlankCategory(true, true)->fUID, true);
    }

    void TearDown() override {
        forms_.reset();
        WindowTestBase::TearDown();
        ResetDialogState();
    }

    TfrmMain& Window() const { return forms_->Main(); }
    QWidget* Find(const QString& name) const { return Window().findChild<QWidget*>(name); }
    QString Title() const { return Window().findChild<QLabel*>(u"lblTitle"_s)->text(); }
    int TitleImage() const { return Window().findChild<Glyph*>(u"glyTitle"_s)->ImageIndex(); }
    QWidget* Frame() const { return Find(u"lyRealDialog"_s); }

    QRadioButton* Radio(const TZB_Category* entry) const {
        QListWidget* list = frmCatCli->List();
        for (int i = 0; i < list->count(); ++i)
            if (TfrmCatCli::EntryOf(list->item(i)) == entry)
                return list->itemWidget(list->item(i))->findChild<QRadioButton*>(u"rb"_s);
        return nullptr;
    }

    // The page fills the frame under the title bar, and the frame keeps `margins` from the window.
    void ExpectFollowsTheWindow(QWidget* page, QSize margins) const {
        const QRect frame = Frame()->geometry();
        const QSize layer = Find(u"lyDialogBlack"_s)->size();
        EXPECT_EQ(frame, QRect(margins.width(), margins.height(), layer.width() - 2 * margins.width(),
                               layer.height() - 2 * margins.height()));
        EXPECT_EQ(page->geometry(), QRect(0, kTitleHeight, frame.width(), frame.height() - kTitleHeight));
    }

    // The ways the chooser closes.
    struct Way {
        const char* name;
        std::function<void(ReportPagesWindowTest&)> close;
    };
    static std::vector<Way> Ways() {
        return {
            {"Select",
             [](ReportPagesWindowTest& t) {
                 t.Radio(t.bolt_)->click();
                 QTest::mouseClick(frmCatCli->ApplyButton(), Qt::LeftButton);
             }},
            {"Cancel",
             [](ReportPagesWindowTest&) { QTest::mouseClick(frmCatCli->CancelButton(), Qt::LeftButton); }},
            {"Esc", [](ReportPagesWindowTest&) { QTest::keyClick(frmCatCli->List(), Qt::Key_Escape); }},
            {"the dim area",
             [](ReportPagesWindowTest& t) {
                 QTest::mouseClick(t.Find(u"rctBlack"_s), Qt::LeftButton, {}, QPoint(5, 5));
             }},
        };
    }

    // A fresh window with its forms, as the set-up opens it; its close asks for no end of the
    // process.
    void OpenForms() {
        forms_.reset();
        MainWindowSeams seams = Seams();
        seams.quitProgram = [this](int code) { exitCodes_.append(code); };
        forms_ = std::make_unique<AppForms>(std::move(seams));
        Window().FormShow();
        Window().resize(1200, 800);
        Window().show();
    }

    // A task with half an hour on three days of March 2024.
    static void AddThreeDaysOfMarch() {
        TZB_TaskSettings values;
        values.Title = u"Daily"_s;
        TZB_Task* task = TaskStore->CreateNewTask(values);
        for (const int day : {2, 5, 9}) {
            auto attempt = std::make_unique<TZB_Attempt>();
            attempt->dtBegin = *DateTime::FromParts(2024, 3, day, 9, 0, 0);
            attempt->iAllSec = 1800;
            task->fAttempts.push_back(std::move(attempt));
        }
    }

    // Opens the charts of March 2024 and clicks the last bar, as the user does.
    static void ClickTheLastBarOfMarch(TfrmMain& window) {
        window.f_OpenCharts();
        frmCharts->deReport1->setDate(QDate(2024, 3, 1));
        frmCharts->deReport2->setDate(QDate(2024, 3, 31));
        frmCharts->f_UpdateChart();
        for (int i = 0; i < 3; ++i) {
            frmCharts->Charts->grab();
            QApplication::processEvents();
        }
        ASSERT_EQ(frmCharts->Points().size(), 3u);

        QChart* chart = frmCharts->Charts->chart();
        const QPointF inBar = chart->mapToPosition(QPointF(2, 900), chart->series().value(0));
        QWidget* view = frmCharts->Charts->viewport();
        const QPoint at = frmCharts->Charts->mapFromScene(chart->mapToScene(inBar));
        QCursor::setPos(view->mapToGlobal(at));
        QTest::mouseClick(view, Qt::LeftButton, {}, at);
        ASSERT_EQ(frmCharts->InfoText(), frmCharts->Points().back().clickText)
            << "the click hit the last bar";
    }

    std::unique_ptr<AppForms> forms_;
    QList<int> exitCodes_;
    TZB_Category* acme_ = nullptr;
    TZB_Category* bolt_ = nullptr;
};

// The report page follows the window; the client row's glyph opens the chooser with the row's
// client checked, and however the chooser closes the page is back with its title, picture, size
// and row.
TEST_F(ReportPagesWindowTest, ReportComesBackFromTheChooserWhicheverWayItCloses) {
    for (const Way& way : Ways()) {
        SCOPED_TRACE(way.name);
        Window().f_OpenReport();
        ReportPage& page = *frmForms->ReportChooserPage();
        ExpectFollowsTheWindow(page.PageWidget(), {200, 70});
        page.SetValue(true, acme_->fUID);
        page.lstBoxReport->setCurrentRow(2);

        auto* glyph = page.lstBoxReport->findChild<QToolButton*>(u"GlyClient"_s);
        ASSERT_NE(glyph, nullptr);
        QTest::mouseClick(glyph, Qt::LeftButton);
        ASSERT_TRUE(frmCatCli->PageShown());
        EXPECT_EQ(Title(), lng_frmCatCli_ChooseCli);
        ASSERT_NE(Radio(acme_), nullptr);
        EXPECT_TRUE(Radio(acme_)->isChecked()) << "the row's client is checked";
        EXPECT_TRUE(frmCatCli->ApplyButton()->isEnabled());

        way.close(*this);

        EXPECT_FALSE(frmCatCli->PageShown());
        ASSERT_TRUE(page.PageWidget()->isVisible());
        EXPECT_EQ(Title(), lng_frmReport_Title);
        EXPECT_EQ(TitleImage(), 44);
        EXPECT_EQ(page.lstBoxReport->currentRow(), 5) << "the client row is selected";
        EXPECT_TRUE(page.lstBoxReport->currentItem()->isSelected());
        ExpectFollowsTheWindow(page.PageWidget(), {200, 70});
        EXPECT_EQ(page.ReportClient(), std::string(way.name) == "Select" ? bolt_->fUID : acme_->fUID);

        QTest::mouseClick(page.btnReportClose, Qt::LeftButton);
        EXPECT_FALSE(Find(u"lyDialogBlack"_s)->isVisible());
    }
}

// A click anywhere on an item's row chooses it, right of its short title too: the row highlighted
// is the row ticked, and "Select" gives the report that item.
TEST_F(ReportPagesWindowTest, AClickRightOfAnItemsTitleChoosesItForTheReport) {
    TZB_Category* const blank = TaskStore->GetBlankCategory(false, true);
    for (TZB_Category* clicked : {bolt_, blank}) {
        SCOPED_TRACE(clicked->fTitle.toStdString());
        Window().f_OpenReport();
        ReportPage& page = *frmForms->ReportChooserPage();
        page.SetValue(true, acme_->fUID);
        QTest::mouseClick(page.lstBoxReport->findChild<QToolButton*>(u"GlyClient"_s), Qt::LeftButton);
        ASSERT_TRUE(frmCatCli->PageShown());
        ASSERT_TRUE(Radio(acme_)->isChecked());

        EXPECT_TRUE(ChooserRows::ClickRightOfTitle(*frmCatCli, clicked));
        EXPECT_EQ(TfrmCatCli::EntryOf(frmCatCli->List()->currentItem()), clicked);
        EXPECT_TRUE(Radio(clicked)->isChecked());
        EXPECT_FALSE(Radio(acme_)->isChecked());
        QTest::mouseClick(frmCatCli->ApplyButton(), Qt::LeftButton);

        EXPECT_FALSE(frmCatCli->PageShown());
        EXPECT_EQ(page.ReportClient(), clicked->fUID);
        QTest::mouseClick(page.btnReportClose, Qt::LeftButton);
    }
}

// The charts' client filter opens the chooser with the filter's client checked and comes back to
// the charts, at the charts' size, whichever way the chooser closes.
TEST_F(ReportPagesWindowTest, ChartsComeBackFromTheChooserWithTheFilterChecked) {
    for (const Way& way : Ways()) {
        SCOPED_TRACE(way.name);
        Window().f_OpenCharts();
        QWidget* page = frmCharts->lyCharts();
        ExpectFollowsTheWindow(page, {150, 70});
        frmCharts->dlg_UpdateCatCli(true, acme_->fUID);

        QTest::mouseClick(frmCharts->glyFilterClient, Qt::LeftButton);
        ASSERT_TRUE(frmCharts->ppCatCliFilter->isVisible());
        QTest::mouseClick(frmCharts->rbCatCliSome, Qt::LeftButton);
        ASSERT_TRUE(frmCatCli->PageShown());
        ASSERT_NE(Radio(acme_), nullptr);
        EXPECT_TRUE(Radio(acme_)->isChecked()) << "the filter's client is checked";

        way.close(*this);

        EXPECT_FALSE(frmCatCli->PageShown());
        ASSERT_TRUE(page->isVisible());
        EXPECT_EQ(Title(), lng_frmCharts_Title);
        EXPECT_EQ(TitleImage(), 48);
        ExpectFollowsTheWindow(page, {150, 70});
        EXPECT_EQ(frmCharts->Filter().client, std::string(way.name) == "Select" ? bolt_->fUID : acme_->fUID);
        QTest::keyClick(frmCharts->cbCharts, Qt::Key_Escape);
        EXPECT_FALSE(Find(u"lyDialogBlack"_s)->isVisible());
    }
}

// The three pages keep their margins from the window's edges as the window changes size.
TEST_F(ReportPagesWindowTest, PagesFollowTheWindowsSize) {
    const struct {
        const char* name;
        std::function<QWidget*()> open;
        QSize margins;
    } pages[] = {
        {"report",
         [&] {
             Window().f_OpenReport();
             return frmForms->ReportChooserPage()->PageWidget();
         },
         {200, 70}},
        {"summary",
         [&] {
             Window().f_OpenSummary();
             return frmForms->SvodPage()->PageWidget();
         },
         {140, 35}},
        {"charts",
         [&] {
             Window().f_OpenCharts();
             return frmCharts->lyCharts();
         },
         {150, 70}},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        Window().resize(1200, 800);
        QWidget* page = p.open();
        QApplication::processEvents();
        ExpectFollowsTheWindow(page, p.margins);
        Window().resize(1000, 700);
        QApplication::processEvents();
        ExpectFollowsTheWindow(page, p.margins);
        Window().CloseDialog();
    }
}

// A click on the last bar shows its text beside the pointer, inside the page: where the page has
// no room on the right of the pointer, the text stands on its left.
TEST_F(ReportPagesWindowTest, TheLastBarsTextStaysInsideTheChartsPage) {
    AddThreeDaysOfMarch();
    ASSERT_NO_FATAL_FAILURE(ClickTheLastBarOfMarch(Window()));

    QWidget* page = frmCharts->lyCharts();
    const QRect inside(page->mapToGlobal(QPoint(0, 0)), page->size());
    const QRect shown = frmCharts->lblInfo->frameGeometry();
    EXPECT_TRUE(frmCharts->lblInfo->isVisible());
    EXPECT_TRUE(inside.contains(shown)) << "the text at x " << shown.left() << ".." << shown.right()
                                        << ", the page at " << inside.left() << ".." << inside.right();
    Window().CloseDialog();
}

// The figures of a clicked bar stand in a window of their own over the page. However the page
// goes, they go with it: left behind, they stayed over the window and the desktop, took no click
// and covered what came next.
TEST_F(ReportPagesWindowTest, TheFiguresOfABarCloseWithTheChartsPageWhicheverWayItGoes) {
    const struct {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"Esc", [] { QTest::keyClick(frmCharts->Charts->viewport(), Qt::Key_Escape); }},
        {"the close glyph", [this] { QTest::mouseClick(Find(u"glyCloseDialog"_s), Qt::LeftButton); }},
        {"the dim area",
         [this] { QTest::mouseClick(Find(u"rctBlack"_s), Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"the idle page in its place", [this] { Window().OpenIdlePage(); }},
        {"the window hidden to the tray",
         [this] {
             Window().SetTrayAvailability([] { return true; });
             Window().acHideExecute();
         }},
        // Last: the process stays closing after it.
        {"the window closed",
         [this] {
             Window().close();
             Window().tmrCloseTimer();
             EXPECT_EQ(exitCodes_, QList<int>{0});
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // A window opened anew loads the tasks from the disk.
        OpenForms();
        AddThreeDaysOfMarch();
        ASSERT_NO_FATAL_FAILURE(ClickTheLastBarOfMarch(Window()));
        ASSERT_TRUE(frmCharts->lblInfo->isVisible());

        way.leave();

        EXPECT_FALSE(frmCharts->lyCharts()->isVisible()) << "the page is gone";
        EXPECT_FALSE(frmCharts->lblInfo->isVisible()) << "its figures stayed";
    }
}

} // namespace
