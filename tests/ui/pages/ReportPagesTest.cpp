/*
 * Tests for the report chooser, summary and charts pages, driven through their widgets against a
 * task store filled in code. ReportPagesTest pins a fake clock at kNow, loads the English texts
 * and records notifier popups. It points the global dialog host and notifier at its own members
 * and undoes both when it is destroyed. AddTask puts tasks with their attempts straight into
 * TaskStore, so no file or dialog is involved. ChartsPageTest adds a separate charts form, plus
 * helpers to lay the chart out and to find its day axis and rich-text items.
 */
#include "core/store/Notifier.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Attempt.h"
#include "core/tasks/Category.h"
#include "core/tasks/Task.h"
#include "core/text/DurationText.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "reports/ChartData.h"
#include "ui/forms/FrmCharts.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/DialogHostWindow.h"
#include "ui/pages/PeriodFields.h"
#include "ui/pages/ReportPage.h"
#include "ui/pages/SummaryPage.h"

#include "tests/support/DateAt.h"
#include "tests/support/RecordingNotifier.h"
#include "tests/support/TestGuiApplication.h"

#include <QAbstractAxis>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLegend>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Friday 15 March 2024, 14:00. The report page's default period is therefore 1 to 31 March, and
// the summary's "Today" is the 15th.
const DateTime kNow = At(2024, 3, 15, 14, 0);

// A dialog host that displays nothing and counts CloseDialog calls in closed, so the pages can run
// without real windows.
class SilentHost final : public DialogHostWindow {
public:
    void ShowDialog(bool, int, int) override {}
    void CloseDialog() override { ++closed; }
    int closed = 0;
};

// Bases are built before members, in the order they are listed. Placed after GuiApplicationFirst,
// this loads the English texts after the application exists and before the forms held as members
// are built.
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
    // clock_ is declared before useClock_, so it is already built when it is passed in. The body
    // then resets the dialog state and hooks the fixture's host and notifier into the globals.
    ReportPagesTest() : clock_(kNow), useClock_(clock_) {
        ResetDialogState();
        DialogHost = &host_;
        SetCurrentNotifier(&popups_);
    }
    // Unhooks in the reverse order of the constructor, so no later test sees pointers to this
    // fixture's members after they are destroyed.
    ~ReportPagesTest() override {
        SetCurrentNotifier(nullptr);
        DialogHost = nullptr;
        ResetDialogState();
    }

    // If the temporary folder could not be made, the test stops here, before any File() path is
    // used.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // The UID is "T" plus the store's size plus one, so the first task in an empty store gets T1.
    // Each attempt's seconds are summed into fAllSec and counted in fAttCount. The returned
    // reference stays valid as more tasks are added, because the store holds unique_ptrs and
    // moving them does not move the tasks.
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
        // The UID index is invalidated after the push so that lookups by UID find the new task.
        TaskStore->fItems.push_back(std::move(task));
        TaskStore->InvalidateUidIndex();
        return added;
    }

    // A path inside the test's temporary folder, which is removed when the fixture ends.
    QString File(const QString& name) const { return dir_.filePath(name); }

    // Members are destroyed in reverse order, so forms_ goes first, while the host, notifier,
    // process objects and clock declared above it still exist.
    FakeClock clock_;
    ScopedClock useClock_;
    ScopedProcessObjects objects_;
    RecordingNotifier popups_;
    SilentHost host_;
    QTemporaryDir dir_;
    TfrmForms forms_;
};

// One task on 4 March falls inside the default March period, so the report has data to write.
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
    // The last day (2 March) is set before the first (20 March), so the test can check how the
    // page handles a reversed period.
    page.deReport2->setDate(QDate(2024, 3, 2));
    // Replaces the save dialog with a fixed path, so the click writes without asking anyone.
    page.askTargetFile = [this] { return File(u"tasks.xlsx"_s); };
    page.btnReportDo->click();

    EXPECT_TRUE(QFile::exists(File(u"tasks.xlsx"_s)));
    EXPECT_EQ(page.deReport2->date(), QDate(2024, 3, 20)) << "a last day before the first becomes the first";
    ASSERT_EQ(popups_.popups.size(), 1u);
    EXPECT_EQ(popups_.popups[0].text, u"The selected report has been successfully prepared."_s);
    // The button is enabled again once the report is done, so another report can be prepared.
    EXPECT_TRUE(page.btnReportDo->isEnabled());
}

TEST_F(ReportPagesTest, AFailedWriteKeepsTheOldFileAndShowsTheErrorNotice) {
    // The write has to fail because of the path, not because the store is empty, so a task inside
    // March is still added.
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
    // The error popup is recognised by its icon value as well as its text.
    EXPECT_EQ(popups_.popups[0].icon, 3);
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("keep me"));
    // The button is enabled again after a failure as well.
    EXPECT_TRUE(page.btnReportDo->isEnabled());
}

TEST_F(ReportPagesTest, TheClientRowOpensTheChooserAndComesBackWithTheClient) {
    // The client is created under the blank category taken with the flags (true, true), which is
    // not the one the chooser later preselects.
    TZB_Category* acme = TaskStore->CreateCategory(u"CLI-acme"_s, u"Acme"_s,
                                                   TaskStore->GetBlankCategory(true, true)->fUID, true);
    ASSERT_NE(acme, nullptr);
    forms_.dlg_Report();
    ReportPage& page = *forms_.ReportChooserPage();
    int opened = 0;
    QString preselected;
    // Stands in for the chooser dialog: it records which kind was asked for and which value was
    // preselected. It also checks that DialogReturnMode has already been set to 1 when the chooser
    // opens.
    page.openChooser = [&](int kind, const QString& current) {
        opened = kind;
        preselected = current;
        EXPECT_EQ(DialogReturnMode, 1);
    };
    page.ChooseValue(true);
    EXPECT_EQ(opened, DialogKinds::ReportClient);
    // With no client picked yet, the preselected value is the UID of GetBlankCategory(false,
    // true).
    EXPECT_EQ(preselected, TaskStore->GetBlankCategory(false, true)->fUID);

    page.SetValue(true, acme->fUID);
    EXPECT_EQ(page.ReportClient(), acme->fUID);
    // Row 5, the client report, shows the chosen client's full name at its end.
    EXPECT_TRUE(page.lstBoxReport->item(5)->text().endsWith(acme->GetFullName()));
    page.ChooseValue(true);
    EXPECT_EQ(preselected, acme->fUID) << "the chooser opens with the row's client";
}

TEST_F(ReportPagesTest, SummaryShowsTheTabsFiguresAndRows) {
    AddTask(u"Today long"_s, {{At(2024, 3, 15, 9), 1800}}, u"CLG-gone"_s);
    AddTask(u"Today short"_s, {{At(2024, 3, 15, 10), 600}});
    AddTask(u"Too short"_s, {{At(2024, 3, 15, 11), 59}});
    AddTask(u"Yesterday"_s, {{At(2024, 3, 14, 11), 1200}});
    // Today's list leaves out the 59-second task. 0:40 is 1800 + 600 = 2400 seconds over 2 tasks,
    // and the first row's bar is 1800 of 2400, i.e. 75.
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

    // The link steps the period back one day; only the 1200-second task from the 14th is left.
    page.fSvodLink1->click();
    EXPECT_EQ(page.fSvodLink1->text(), u"Date: Yesterday"_s);
    ASSERT_EQ(page.lstBoxSvod->count(), 1);

    page.rctSvod[2]->click();
    EXPECT_EQ(page.fSvodLink1->text(), u"Period: This month"_s)
        << "another tab goes back to the current period";
    // On this tab the block of figures is hidden within the page.
    EXPECT_FALSE(page.lblSvodBlockData[0]->parentWidget()->isVisibleTo(page.PageWidget()));
    ASSERT_EQ(page.lstBoxSvod->count(), 2);
    EXPECT_EQ(page.lstBoxSvod->item(0)->data(Qt::UserRole).toString(), u"-"_s);

    // One render of the page offscreen.
    const QImage picture = page.PageWidget()->grab().toImage();
    EXPECT_FALSE(picture.isNull());
}

// Where a person can look at the pages: set ZB_PAGE_PREVIEW to a folder.
void Preview(QWidget* page, const QString& name) {
    // The grab is checked on every run; it is written out as name.png only when the folder is set.
    const QImage picture = page->grab().toImage();
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    const QString folder = qEnvironmentVariable("ZB_PAGE_PREVIEW");
    if (!folder.isEmpty())
        picture.save(folder + u'/' + name + u".png"_s);
}

// The captions break where their text says; a click on the tab already selected changes nothing,
// the period it shows included.
TEST_F(ReportPagesTest, SummaryCaptionsBreakAndTheSelectedTabStaysAsItIs) {
    AddTask(u"Yesterday"_s, {{At(2024, 3, 14, 11), 1200}});
    forms_.dlg_Svod();
    SummaryPage& page = *forms_.SvodPage();
    page.PageWidget()->resize(900, 560);
    for (QLabel* caption : page.lblSvodBlockDataText) {
        EXPECT_TRUE(caption->text().contains(u'\n')) << caption->text().toStdString();
        // QChar(13) is a carriage return. Neither it nor an HTML break may remain, so the only
        // break left in a caption is a plain newline.
        EXPECT_FALSE(caption->text().contains(u"</br>"_s) || caption->text().contains(QChar(13)));
    }

    page.fSvodLink1->click();
    ASSERT_EQ(page.fSvodLink1->text(), u"Date: Yesterday"_s);
    // A real mouse press and release, rather than click(), so the event goes through the button's
    // own handling of input.
    QTest::mouseClick(page.rctSvod[0], Qt::LeftButton);
    EXPECT_TRUE(page.rctSvod[0]->isChecked());
    EXPECT_EQ(page.fSvodLink1->text(), u"Date: Yesterday"_s);
    EXPECT_EQ(page.lstBoxSvod->count(), 1);
    Preview(page.PageWidget(), u"summary"_s);
}

// The subtitle over the rows starts where the figures' caption does, not at the page's edge.
TEST_F(ReportPagesTest, SummarySubtitleLinesUpWithTheFiguresCaption) {
    forms_.dlg_Svod();
    SummaryPage& page = *forms_.SvodPage();
    QWidget* widget = page.PageWidget();
    // The window must be shown before the label positions measured below mean anything.
    widget->window()->show(); // hidden widgets are not laid out
    widget->resize(900, 560);
    // Layout requests are posted events. Several passes also handle requests posted while earlier
    // ones were being handled.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Where the label's text starts: its position in the page, plus its contents margin, plus its
    // own margin.
    const auto textLeft = [widget](QLabel* label) {
        return label->mapTo(widget, QPoint(0, 0)).x() + label->contentsMargins().left() + label->margin();
    };
    // Checked first so that the equality below cannot pass with both texts at the page's left
    // edge.
    EXPECT_GT(textLeft(page.lblSvodSubTitle), 0);
    EXPECT_EQ(textLeft(page.lblSvodSubTitle), textLeft(page.lblSvodT1));
}

// The report page's fields show the year in four digits; the picture is the page as opened.
TEST_F(ReportPagesTest, ReportDatesShowFourDigitYears) {
    forms_.dlg_Report();
    ReportPage& page = *forms_.ReportChooserPage();
    page.PageWidget()->resize(880, 560);
    // The texts are checked against the fixture's date in 2024, with the default March period.
    for (QDateEdit* field : {page.deReport1, page.deReport2})
        EXPECT_TRUE(field->text().contains(u"2024"_s)) << field->text().toStdString();
    Preview(page.PageWidget(), u"report"_s);
}

// charts_ is a separate form that is built after, and destroyed before, every member of
// ReportPagesTest.
class ChartsPageTest : public ReportPagesTest {
protected:
    // One task with these seconds on consecutive days from `first`.
    void Days(DateTime first, const std::vector<int>& seconds) {
        // The task starts with no attempts. The attempts appended below are not added to fAllSec
        // or fAttCount. Day i is first.AddDays(i), so index 2 from 4 March is 6 March.
        TZB_Task& task = AddTask(u"daily"_s, {});
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            auto attempt = std::make_unique<TZB_Attempt>();
            attempt->dtBegin = first.AddDays(int(i));
            attempt->iAllSec = seconds[i];
            task.fAttempts.push_back(std::move(attempt));
        }
    }

    // The chart laid out as on screen, with the room its texts ask for.
    void LayOut() {
        // Each grab renders the view, and processEvents handles the relayout that triggers. Three
        // rounds let positions that depend on the texts' sizes settle.
        for (int i = 0; i < 3; ++i) {
            charts_.Charts->grab();
            QApplication::processEvents();
        }
    }

    // Returns the first horizontal category axis, or null when the chart has none, e.g. after
    // drawing an empty period.
    QBarCategoryAxis* DayAxis() const {
        for (QAbstractAxis* axis : charts_.Charts->chart()->axes(Qt::Horizontal))
            if (auto* days = qobject_cast<QBarCategoryAxis*>(axis))
                return days;
        return nullptr;
    }

    // The texts the chart's scene draws in rich text (the legend, the slices' marks).
    QList<QGraphicsTextItem*> RichTexts() const {
        QList<QGraphicsTextItem*> texts;
        // QGraphicsItem is not a QObject, so dynamic_cast is used instead of qobject_cast. Hidden
        // items are skipped.
        for (QGraphicsItem* item : charts_.Charts->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
                texts.append(text);
        return texts;
    }

    TfrmCharts charts_;
};

// Every day with time has its own bar, under its own day and with its own duration, whether
// durations repeat or not: the axis merges equal texts, so it is keyed by the day.
TEST_F(ChartsPageTest, EachDayHasItsBarDayAndDuration) {
    struct Case {
        const char* name;
        std::vector<int> seconds;
    };
    const Case cases[] = {
        {"equal and one longer", {60, 60, 60, 300}},
        {"a week of equal days", {3600, 3600, 3600, 3600, 3600, 3600, 3600}},
        {"all different", {30, 90, 7200, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is emptied before each case, so the earlier case's task does not add to this
        // one's days.
        TaskStore->fItems.clear();
        TaskStore->InvalidateUidIndex();
        Days(At(2024, 3, 4, 9), c.seconds);
        charts_.lyCharts()->resize(760, 520);
        charts_.dlg_Charts();
        LayOut();

        const std::size_t n = c.seconds.size();
        ASSERT_EQ(charts_.Points().size(), n);
        QBarCategoryAxis* days = DayAxis();
        ASSERT_NE(days, nullptr);
        ASSERT_EQ(days->count(), qsizetype(n)) << "one day under each bar";
        ASSERT_EQ(charts_.BarLabels().size(), n);
        const auto* series = qobject_cast<QStackedBarSeries*>(charts_.Charts->chart()->series().value(0));
        ASSERT_NE(series, nullptr);
        // One set per colour in use: n bars use min(n, ChartColors.size()) colours.
        EXPECT_EQ(series->barSets().size(), qsizetype(std::min(n, ChartColors.size())));
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_EQ(days->at(qsizetype(i)),
                      QLocale().toString(QDate(2024, 3, 4).addDays(qint64(i)), LongYearDateFormat()))
                << i;
            EXPECT_EQ(charts_.DayLabels()[i]->text(), days->at(qsizetype(i))) << i;
            EXPECT_TRUE(charts_.DayLabels()[i]->isVisible()) << i;
            EXPECT_EQ(charts_.BarLabels()[i]->text(), SecondsToString(c.seconds[i], false)) << i;
            EXPECT_TRUE(charts_.BarLabels()[i]->isVisible()) << i;
            // A stacked bar's height is the sum of its values over every set, so that sum must
            // equal the day's seconds.
            double total = 0;
            for (QBarSet* set : series->barSets())
                total += set->at(qsizetype(i));
            EXPECT_EQ(total, double(c.seconds[i])) << i;
        }
    }
    Preview(charts_.lyCharts(), u"charts-bars"_s);
}

// A period without time draws nothing: no bars, no slices and no empty legend box.
TEST_F(ChartsPageTest, APeriodWithoutTimeDrawsAnEmptyChart) {
    // The only time is on 10 February, outside the default March period, for each of the three
    // chart kinds.
    AddTask(u"February"_s, {{At(2024, 2, 10, 9), 3600}});
    charts_.lyCharts()->resize(760, 520);
    for (int kind : {0, 1, 2}) {
        charts_.cbCharts->setCurrentIndex(kind);
        charts_.dlg_Charts();
        EXPECT_TRUE(charts_.Points().empty()) << kind;
        EXPECT_TRUE(charts_.Charts->chart()->series().isEmpty()) << kind;
        EXPECT_TRUE(charts_.Charts->chart()->axes().isEmpty()) << kind;
        EXPECT_FALSE(charts_.Charts->chart()->legend()->isVisible()) << kind;
        EXPECT_TRUE(charts_.BarLabels().empty()) << kind;
    }
}

// Three years of days, bars narrower than a pixel: the chart is drawn, the day texts turn upright
// and the durations thin out so that none covers another.
TEST_F(ChartsPageTest, YearsOfDaysStayReadable) {
    // 1096 days run from 1 January 2014 to 31 December 2016, 2016 being a leap year. The seconds
    // cycle through 600, 900, …, 2400 with period 7, so durations repeat.
    std::vector<int> seconds(1096);
    for (std::size_t i = 0; i < seconds.size(); ++i)
        seconds[i] = 600 + int(i % 7) * 300;
    Days(At(2014, 1, 1, 9), seconds);
    charts_.lyCharts()->resize(1000, 600);
    charts_.deReport1->setDate(QDate(2014, 1, 1));
    charts_.deReport2->setDate(QDate(2016, 12, 31));
    charts_.dlg_Charts();
    LayOut();
    Preview(charts_.lyCharts(), u"charts-years"_s);

    ASSERT_EQ(charts_.Points().size(), seconds.size());
    ASSERT_EQ(DayAxis()->count(), qsizetype(seconds.size()));
    for (const auto* texts : {&charts_.BarLabels(), &charts_.DayLabels()}) {
        // Starts far to the left, so the first visible label always passes the overlap check.
        qreal lastRight = -1e9;
        std::size_t shown = 0;
        for (QGraphicsSimpleTextItem* label : *texts) {
            if (!label->isVisible())
                continue;
            ++shown;
            const QRectF box = label->sceneBoundingRect();
            EXPECT_GT(box.left(), lastRight) << "no text covers another";
            lastRight = box.right();
        }
        EXPECT_GT(shown, 5u);
        // Between 6 and 108 labels may be visible: enough to read, but well under one per day
        // (1096 / 10 = 109, strict bound).
        EXPECT_LT(shown, seconds.size() / 10);
    }
    EXPECT_EQ(charts_.DayLabels().front()->rotation(), -90) << "the days turn upright";
    // The upright day texts start below the plot area, not over the bars.
    EXPECT_GT(charts_.DayLabels().front()->sceneBoundingRect().top(),
              charts_.Charts->chart()->plotArea().bottom());
}

// The legend shows client names as typed, and each slice's mark is dark text on a light plate.
TEST_F(ChartsPageTest, PieLegendShowsNamesAsTypedAndMarksInTheirColours) {
    // The name holds an ampersand and tags, so a legend that read it as markup would show
    // different plain text.
    TZB_Category* odd = TaskStore->CreateCategory(u"CLI-odd"_s, u"R&D <b>x</b>"_s,
                                                  TaskStore->GetBlankCategory(true, true)->fUID, true);
    AddTask(u"a"_s, {{At(2024, 3, 5, 9), 3600}}, odd->fUID);
    AddTask(u"b"_s, {{At(2024, 3, 6, 9), 1200}});
    charts_.lyCharts()->resize(760, 520);
    charts_.cbCharts->setCurrentIndex(int(ChartKind::Clients));
    charts_.dlg_Charts();

    // Drawn as on screen; the legend lays its texts out then.
    Preview(charts_.lyCharts(), u"charts-pie"_s);
    const QImage picture = charts_.Charts->grab().toImage();

    bool nameShown = false;
    for (QGraphicsTextItem* text : RichTexts())
        if (text->toPlainText().startsWith(u"R&D"_s)) {
            nameShown = true;
            // The tags survive in the plain text, so they are shown as typed. The duration is
            // appended after " - ".
            EXPECT_EQ(text->toPlainText(), u"R&D <b>x</b> - "_s + SecondsToString(3600, false));
        }
    EXPECT_TRUE(nameShown);
    // The marks stand on light plates like the legend's, outside the legend.
    QChart* chart = charts_.Charts->chart();
    // The legend's geometry is in chart coordinates. It is mapped to the scene and then to the
    // view, to match the grabbed picture's pixels.
    const QRect legend =
        charts_.Charts->mapFromScene(chart->mapToScene(chart->legend()->geometry())).boundingRect();
    int plate = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!legend.contains(x, y) && picture.pixel(x, y) == qRgb(0xF6, 0xF6, 0xF6))
                ++plate;
    EXPECT_GT(plate, 50) << "the marks' plates";
}

// A day picked in the first field's calendar builds the chart at once, and the fields show the
// year in four digits.
TEST_F(ChartsPageTest, ADayPickedInTheCalendarBuildsTheChart) {
    // Two attempts, on 2 and 20 March. Picking the 10th as the first day leaves only the 20th.
    AddTask(u"a"_s, {{At(2024, 3, 2, 9), 600}, {At(2024, 3, 20, 9), 600}});
    charts_.dlg_Charts();
    ASSERT_EQ(charts_.Points().size(), 2u);
    EXPECT_TRUE(charts_.deReport1->text().contains(u"2024"_s)) << charts_.deReport1->text().toStdString();

    QCalendarWidget* calendar = charts_.deReport1->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    calendar->setSelectedDate(QDate(2024, 3, 10));
    auto* days = calendar->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    // Return in the calendar's day table picks the selected date, as a user would. processEvents
    // delivers the resulting change to the page.
    QTest::keyClick(days, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_EQ(charts_.deReport1->date(), QDate(2024, 3, 10));
    EXPECT_EQ(charts_.Points().size(), 1u) << "the chart follows the picked day";
}

TEST_F(ChartsPageTest, BarsPiesFiltersAndClicks) {
    TZB_Category* acme = TaskStore->CreateCategory(u"CLI-acme"_s, u"Acme"_s,
                                                   TaskStore->GetBlankCategory(true, true)->fUID, true);
    // Points: 2 March with 30 seconds, and 5 March with 600 + 1200 = 1800 seconds, from both
    // tasks.
    AddTask(u"a"_s, {{At(2024, 3, 2, 9), 30}, {At(2024, 3, 5, 9), 600}}, acme->fUID);
    AddTask(u"b"_s, {{At(2024, 3, 5, 10), 1200}}, u"CLG-gone"_s);
    charts_.dlg_Charts();

    ASSERT_EQ(charts_.Points().size(), 2u) << "a day with 30 seconds has its bar";
    EXPECT_EQ(charts_.Points()[1].seconds, 1800);
    EXPECT_EQ(charts_.Charts->chart()->series().size(), 1);
    charts_.ChartsClickSeries(1);
    EXPECT_TRUE(charts_.InfoText().endsWith(charts_.Points()[1].label));
    // Index 7 is past the two points, so the info text is cleared rather than showing a label.
    charts_.ChartsClickSeries(7);
    EXPECT_TRUE(charts_.InfoText().isEmpty());

    // The chart hands back the axes a redraw takes off it: the page must free them.
    std::vector<QPointer<QAbstractAxis>> drawnAxes;
    for (QAbstractAxis* axis : charts_.Charts->chart()->axes())
        drawnAxes.emplace_back(axis);
    EXPECT_EQ(drawnAxes.size(), 2u);
    charts_.dlg_UpdateCatCli(true, acme->fUID);
    ASSERT_EQ(charts_.Points().size(), 2u);
    // With the Acme filter, 5 March keeps only Acme's 600 seconds.
    EXPECT_EQ(charts_.Points()[1].seconds, 600);
    for (const QPointer<QAbstractAxis>& axis : drawnAxes)
        EXPECT_TRUE(axis.isNull()) << "an axis outlived the drawing it was taken off";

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
    // Day d gets 60·d seconds, so each bar's total differs and is known: the 31st has 1860.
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
        // coloured ends as the last set with a positive value at day i; its colour must match that
        // point's argb.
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
    // The page leaves its form, as it does when it is shown in the main window's layer.
    charts_.lyCharts()->setParent(&layer);
    SetAppTextsRu();

    charts_.SetLanguageToForm();

    EXPECT_EQ(charts_.lyCharts()->findChild<QLabel*>(u"lblPeriod"_s)->text(), lng_frmCharts_lblPeriod);
    EXPECT_EQ(charts_.cbCharts->itemText(0), lng_frmCharts_cbSpentTime);
    // Reparented back before layer leaves scope, since deleting layer would delete its child page
    // too. English is restored for the tests that follow.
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
    // EnglishTexts runs only at construction, so the English texts are restored here for later
    // tests.
    SetAppTextsEn();
}

TEST_F(ChartsPageTest, ThePngIsSavedAndAFailedSaveKeepsTheOldFile) {
    AddTask(u"a"_s, {{At(2024, 3, 2, 9), 3600}});
    charts_.lyCharts()->resize(760, 520);
    charts_.dlg_Charts();

    const QString png = File(u"sub/chart.png"_s);
    // "sub" does not exist in the temporary folder yet.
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
    // The target lies under a plain file, so its folder cannot be made. The plain file must come
    // out unchanged.
    EXPECT_FALSE(charts_.SaveChartPng(blocker + u"/chart.png"_s));
    ASSERT_EQ(popups_.popups.size(), 1u);
    EXPECT_EQ(popups_.popups[0].title, u"Save to Png"_s);
    // The failure text starts with the file's name, not its full path.
    EXPECT_TRUE(popups_.popups[0].text.startsWith(u"chart.png: "_s));
    EXPECT_EQ(popups_.popups[0].icon, 3);
    QFile kept(blocker);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}

} // namespace
