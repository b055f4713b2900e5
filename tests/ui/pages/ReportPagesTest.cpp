#include "core/Attempt.h"
#include "core/Category.h"
#include "core/Notifier.h"
#include "core/ProcessObjects.h"
#include "core/Task.h"
#include "core/TaskStore.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "reports/ChartData.h"
#include "ui/FrmCharts.h"
#include "ui/FrmForms.h"
#include "ui/logic/DialogState.h"
#include "ui/pages/DialogHostWindow.h"
#include "ui/pages/ReportPage.h"
#include "ui/pages/SummaryPage.h"

#include "tests/support/DateAt.h"
#include "tests/support/RecordingNotifier.h"
#include "tests/support/TestGuiApplication.h"

#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const DateTime kNow = At(2024, 3, 15, 14, 0);

class SilentHost final : public DialogHostWindow {
public:
    void ShowDialog(bool, int, int) override {}
    void CloseDialog() override { ++closed; }
    int closed = 0;
};

struct EnglishTexts {
    EnglishTexts() {
        SetCommonTextsEn();
        SetAppTextsEn();
    }
};

// The report, summary and charts pages over a store made in code, offscreen, with the clock at
// kNow and the popups recorded.
class ReportPagesTest : public ::testing::Test, public GuiApplicationFirst, public EnglishTexts {
protected:
    ReportPagesTest() : clock_(kNow), useClock_(clock_) {
        ResetDialogState();
        DialogHost = &host_;
        SetCurrentNotifier(&popups_);
    }
    ~ReportPagesTest() override {
        SetCurrentNotifier(nullptr);
        DialogHost = nullptr;
        ResetDialogState();
    }

    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    TZB_Task& AddTask(const QString& title, std::initializer_list<std::pair<DateTime, int>> attempts,
                      const QString& client = {}) {
        auto task = std::make_unique<TZB_Task>();
        task->fUID = u"T%1"_s.arg(TaskStore->fItems.size() + 1);
        task->fTitle = title;
        task->fTXT_Title = title;
        task->fClient = client;
        for (const auto& [begin, seconds] : attempts) {
            auto attempt = std::make_unique<TZB_Attempt>();
            attempt->dtBegin = begin;
            attempt->iAllSec = seconds;
            task->fAttempts.push_back(std::move(attempt));
            task->fAllSec += seconds;
            ++task->fAttCount;
        }
        TZB_Task& added = *task;
        TaskStore->fItems.push_back(std::move(task));
        TaskStore->InvalidateUidIndex();
        return added;
    }

    QString File(const QString& name) const { return dir_.filePath(name); }

    FakeClock clock_;
    ScopedClock useClock_;
    ScopedProcessObjects objects_;
    RecordingNotifier popups_;
    SilentHost host_;
    QTemporaryDir dir_;
    TfrmForms forms_;
};

TEST_F(ReportPagesTest, PrepareWritesTheChosenReportAndSaysSo) {
    AddTask(u"Write the plan"_s, {{At(2024, 3, 4, 9), 3600}});
    forms_.dlg_Report();
    ReportPage& page = *forms_.ReportChooserPage();
    ASSERT_EQ(page.lstBoxReport->count(), 10);
    EXPECT_EQ(page.deReport1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(page.deReport2->date(), QDate(2024, 3, 31));
    EXPECT_TRUE(page.glyReportAutoOpen->isChecked());
    EXPECT_TRUE(page.lstBoxReport->item(5)->text().startsWith(u"Report by client\n"_s));

    page.glyReportAutoOpen->setChecked(false);
    page.deReport1->setDate(QDate(2024, 3, 20));
    page.deReport2->setDate(QDate(2024, 3, 2));
    page.askTargetFile = [this] { return File(u"tasks.xlsx"_s); };
    page.btnReportDo->click();

    EXPECT_TRUE(QFile::exists(File(u"tasks.xlsx"_s)));
    EXPECT_EQ(page.deReport2->date(), QDate(2024, 3, 20)) << "a last day before the first becomes the first";
    ASSERT_EQ(popups_.popups.size(), 1u);
    EXPECT_EQ(popups_.popups[0].text, u"The selected report has been successfully prepared."_s);
    EXPECT_TRUE(page.btnReportDo->isEnabled());
}

TEST_F(ReportPagesTest, AFailedWriteKeepsTheOldFileAndShowsTheErrorNotice) {
    AddTask(QString(10'000, u'+'), {{At(2024, 3, 4, 9), 3600}});
    const QString target = File(u"old.xlsx"_s);
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("keep me");
    }
    forms_.dlg_Report();
    ReportPage& page = *forms_.ReportChooserPage();
    // The client report for a client that is gone writes nothing.
    page.SetValue(true, u"CLG-gone"_s);
    EXPECT_NE(page.ReportClient(), u"CLG-gone"_s) << "a gone client falls back to the blank one";
    page.lstBoxReport->setCurrentRow(0);
    // A folder below a plain file cannot be made, whoever runs the test.
    page.askTargetFile = [target] { return target + u"/report.xlsx"_s; };
    page.btnReportDo->click();

    ASSERT_EQ(popups_.popups.size(), 1u);
    EXPECT_TRUE(
        popups_.popups[0].text.startsWith(u"An error occurred while preparing the selected report."_s));
    EXPECT_EQ(popups_.popups[0].icon, 3);
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("keep me"));
    EXPECT_TRUE(page.btnReportDo->isEnabled());
}

TEST_F(ReportPagesTest, TheClientRowOpensTheChooserAndComesBackWithTheClient) {
    TZB_Category* acme = TaskStore->CreateCategory(u"CLI-acme"_s, u"Acme"_s,
                                                   TaskStore->GetBlankCategory(true, true)->fUID, true);
    ASSERT_NE(acme, nullptr);
    forms_.dlg_Report();
    ReportPage& page = *forms_.ReportChooserPage();
    int opened = 0;
    page.openChooser = [&](int kind) {
        opened = kind;
        EXPECT_EQ(DialogReturnMode, 1);
    };
    page.ChooseValue(true);
    EXPECT_EQ(opened, DialogKinds::ReportClient);

    page.SetValue(true, acme->fUID);
    EXPECT_EQ(page.ReportClient(), acme->fUID);
    EXPECT_TRUE(page.lstBoxReport->item(5)->text().endsWith(acme->GetFullName()));
}

TEST_F(ReportPagesTest, SummaryShowsTheTabsFiguresAndRows) {
    AddTask(u"Today long"_s, {{At(2024, 3, 15, 9), 1800}}, u"CLG-gone"_s);
    AddTask(u"Today short"_s, {{At(2024, 3, 15, 10), 600}});
    AddTask(u"Too short"_s, {{At(2024, 3, 15, 11), 59}});
    AddTask(u"Yesterday"_s, {{At(2024, 3, 14, 11), 1200}});
    forms_.dlg_Svod();
    SummaryPage& page = *forms_.SvodPage();

    EXPECT_EQ(page.SelectedTab(), 1);
    ASSERT_EQ(page.lstBoxSvod->count(), 2);
    EXPECT_EQ(page.lblSvodBlockData[0]->text(), u"0:40"_s);
    EXPECT_EQ(page.lblSvodBlockData[1]->text(), u"2"_s);
    EXPECT_EQ(page.fSvodLink1->text(), u"Date: Today"_s);
    auto* bar = page.lstBoxSvod->itemWidget(page.lstBoxSvod->item(0))->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 75);

    page.fSvodLink1->click();
    EXPECT_EQ(page.fSvodLink1->text(), u"Date: Yesterday"_s);
    ASSERT_EQ(page.lstBoxSvod->count(), 1);

    page.rctSvod[2]->click();
    EXPECT_EQ(page.fSvodLink1->text(), u"Period: This month"_s)
        << "another tab goes back to the current period";
    EXPECT_FALSE(page.lblSvodBlockData[0]->parentWidget()->isVisibleTo(page.PageWidget()));
    ASSERT_EQ(page.lstBoxSvod->count(), 2);
    EXPECT_EQ(page.lstBoxSvod->item(0)->data(Qt::UserRole).toString(), u"-"_s);

    // One render of the page offscreen.
    const QImage picture = page.PageWidget()->grab().toImage();
    EXPECT_FALSE(picture.isNull());
}

class ChartsPageTest : public ReportPagesTest {
protected:
    TfrmCharts charts_;
};

TEST_F(ChartsPageTest, BarsPiesFiltersAndClicks) {
    TZB_Category* acme = TaskStore->CreateCategory(u"CLI-acme"_s, u"Acme"_s,
                                                   TaskStore->GetBlankCategory(true, true)->fUID, true);
    AddTask(u"a"_s, {{At(2024, 3, 2, 9), 30}, {At(2024, 3, 5, 9), 600}}, acme->fUID);
    AddTask(u"b"_s, {{At(2024, 3, 5, 10), 1200}}, u"CLG-gone"_s);
    charts_.dlg_Charts();

    ASSERT_EQ(charts_.Points().size(), 2u) << "a day with 30 seconds has its bar";
    EXPECT_EQ(charts_.Points()[1].seconds, 1800);
    EXPECT_EQ(charts_.Charts->chart()->series().size(), 1);
    charts_.ChartsClickSeries(1);
    EXPECT_TRUE(charts_.InfoText().endsWith(charts_.Points()[1].label));
    charts_.ChartsClickSeries(7);
    EXPECT_TRUE(charts_.InfoText().isEmpty());

    charts_.dlg_UpdateCatCli(true, acme->fUID);
    ASSERT_EQ(charts_.Points().size(), 2u);
    EXPECT_EQ(charts_.Points()[1].seconds, 600);

    charts_.cbCharts->setCurrentIndex(int(ChartKind::Clients));
    EXPECT_TRUE(charts_.Filter().client.isEmpty()) << "the client pie clears the client filter";
    EXPECT_FALSE(charts_.glyFilterClient->isEnabled());
    ASSERT_EQ(charts_.Points().size(), 2u);
    EXPECT_TRUE(charts_.Points()[0].label.startsWith(u"X - "_s));
    EXPECT_TRUE(charts_.Points()[1].label.startsWith(u"Acme - "_s));
}

// Each bar keeps its day's seconds and its colour, while the bars share one set per colour: a set
// per bar drew a bar item per bar and day, which froze the window for a long period.
TEST_F(ChartsPageTest, EveryDayOfAMonthHasItsBarWithOneSetPerColour) {
    TZB_Task& task = AddTask(u"daily"_s, {});
    for (int day = 1; day <= 31; ++day) {
        auto attempt = std::make_unique<TZB_Attempt>();
        attempt->dtBegin = At(2024, 3, day, 9);
        attempt->iAllSec = 60 * day;
        task.fAttempts.push_back(std::move(attempt));
    }
    charts_.dlg_Charts();

    ASSERT_EQ(charts_.Points().size(), 31u);
    const auto* series = qobject_cast<QStackedBarSeries*>(charts_.Charts->chart()->series().value(0));
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->barSets().size(), qsizetype(ChartColors.size()));
    for (int i = 0; i < 31; ++i) {
        double total = 0;
        QBarSet* coloured = nullptr;
        for (QBarSet* set : series->barSets()) {
            ASSERT_EQ(set->count(), 31);
            total += set->at(i);
            if (set->at(i) > 0)
                coloured = set;
        }
        EXPECT_EQ(total, 60.0 * (i + 1)) << i;
        ASSERT_NE(coloured, nullptr) << i;
        EXPECT_EQ(coloured->color().rgba(), charts_.Points()[size_t(i)].argb) << i;
    }
}

TEST_F(ChartsPageTest, ALanguageChangeReachesThePageInTheMainWindowsLayer) {
    // The page has left its form for the layer, as when the charts have been opened.
    QWidget layer;
    charts_.lyCharts()->setParent(&layer);
    SetAppTextsRu();

    charts_.SetLanguageToForm();

    EXPECT_EQ(charts_.lyCharts()->findChild<QLabel*>(u"lblPeriod"_s)->text(), lng_frmCharts_lblPeriod);
    EXPECT_EQ(charts_.cbCharts->itemText(0), lng_frmCharts_cbSpentTime);
    charts_.lyCharts()->setParent(&charts_);
    SetAppTextsEn();
}

TEST_F(ChartsPageTest, APageFirstOpenedLaterShowsTheMonthOfTheStartInTheLanguageOfThen) {
    // Made in March; opened in April, after a change of language.
    clock_.SetNow(At(2024, 4, 2, 9, 0));
    SetAppTextsRu();

    charts_.dlg_Charts();

    EXPECT_EQ(charts_.deReport1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(charts_.deReport2->date(), QDate(2024, 3, 31));
    EXPECT_EQ(charts_.lyCharts()->findChild<QLabel*>(u"lblPeriod"_s)->text(), lng_frmCharts_lblPeriod);
    EXPECT_EQ(charts_.cbCharts->itemText(0), lng_frmCharts_cbSpentTime);
    SetAppTextsEn();
}

TEST_F(ChartsPageTest, ThePngIsSavedAndAFailedSaveKeepsTheOldFile) {
    AddTask(u"a"_s, {{At(2024, 3, 2, 9), 3600}});
    charts_.lyCharts()->resize(760, 520);
    charts_.dlg_Charts();

    const QString png = File(u"sub/chart.png"_s);
    EXPECT_TRUE(charts_.SaveChartPng(png)) << "a missing folder is made";
    QImage saved(png);
    EXPECT_FALSE(saved.isNull());
    EXPECT_TRUE(charts_.SaveChartPng(png)) << "an existing image is replaced";
    EXPECT_TRUE(popups_.popups.empty());

    const QString blocker = File(u"plain"_s);
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    EXPECT_FALSE(charts_.SaveChartPng(blocker + u"/chart.png"_s));
    ASSERT_EQ(popups_.popups.size(), 1u);
    EXPECT_EQ(popups_.popups[0].title, u"Save to Png"_s);
    EXPECT_TRUE(popups_.popups[0].text.startsWith(u"chart.png: "_s));
    EXPECT_EQ(popups_.popups[0].icon, 3);
    QFile kept(blocker);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}

} // namespace
