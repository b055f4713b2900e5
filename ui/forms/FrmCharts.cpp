#include "ui/forms/FrmCharts.h"
#include "ui/controls/BlueIcons.h"
#include "ui/controls/WidgetOpacity.h"

#include "core/log/Log.h"
#include "core/store/Notifier.h"
#include "core/store/TaskStore.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "reports/ReportSnapshot.h"
#include "ui/controls/FileDialogs.h"
#include "ui/logic/main/WindowPlacement.h"
#include "ui/pages/PeriodFields.h"
#include "ui/pages/QuickPeriodMenu.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLocale>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QSaveFile>
#include <QStackedBarSeries>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWidgetAction>

#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

TfrmCharts* frmCharts = nullptr;

namespace {

constexpr int kErrorIcon = 3;
constexpr double kFilterOff = 0.6;
constexpr double kBarHeadroom = 1.15;
constexpr qreal kBarLabelGap = 4;
constexpr std::size_t kColouredBarsAtMost = 366;

QDate QDateOf(DateTime value) {
    return QDate(value.Year(), value.Month(), value.Day());
}

QColor ColorOf(std::uint32_t argb) {
    return QColor::fromRgba(argb);
}

constexpr int kCategoryImage = 17;
constexpr int kClientImage = 18;
constexpr int kSaveImage = 64;

QToolButton* NewGlyph(QWidget* parent, const QString& name, const QString& text) {
    auto* glyph = new QToolButton(parent);
    glyph->setObjectName(name);
    glyph->setText(text);
    glyph->setCursor(Qt::PointingHandCursor);
    glyph->setAutoRaise(true);
    return glyph;
}

} // namespace

TfrmCharts::TfrmCharts(QWidget* parent)
    : PageHostForm(QStringLiteral("frmCharts"), {QStringLiteral("lyCharts")}, parent) {
    frmCharts = this;
    lyCharts_ = Page(QStringLiteral("lyCharts"));
    lyCharts_->resize(760, 520);
    // The page's controls are built when the page is first asked for; its dates are the month of
    // the start all the same.
    startMonth_ = QuickReportPeriod(QuickPeriod::ThisMonth);
}

QWidget* TfrmCharts::lyCharts() {
    if (!cbCharts) {
        BuildPage(lyCharts_);
        deReport1->setDate(QDateOf(startMonth_.first));
        deReport2->setDate(QDateOf(startMonth_.last));
        SetLanguageToForm();
    }
    return lyCharts_;
}

TfrmCharts::~TfrmCharts() {
    if (frmCharts == this)
        frmCharts = nullptr;
}

void TfrmCharts::BuildPage(QWidget* page) {
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QWidget(page);
    bar->setObjectName(u"lyChartsTools"_s);
    bar->setFixedHeight(41);
    auto* tools = new QHBoxLayout(bar);
    tools->setContentsMargins(8, 4, 8, 4);
    cbCharts = new QComboBox(bar);
    cbCharts->setObjectName(u"cbCharts"_s);
    cbCharts->setFixedWidth(200);
    cbCharts->addItems({QString(), QString(), QString()});
    tools->addWidget(cbCharts);
    // Painted pictures: the program's font need not hold these symbols.
    const ImageList pictures = PaintedBlueIcons();
    glyFilterClient = NewGlyph(bar, u"glyFilterClient"_s, QString());
    glyFilterCategory = NewGlyph(bar, u"glyFilterCategory"_s, QString());
    glyFilterClient->setIcon(pictures.Icon(kClientImage));
    glyFilterCategory->setIcon(pictures.Icon(kCategoryImage));
    tools->addWidget(glyFilterClient);
    tools->addWidget(glyFilterCategory);
    const PeriodFields period = AddPeriodFields(bar, tools, u"lblPeriod"_s);
    deReport1 = period.first;
    deReport2 = period.last;
    glyReportFilter = period.glyph;
    glyReportFilter->setAutoRaise(true);
    ppReportFilter = period.menu;
    for (QDateEdit* field : {deReport1, deReport2}) {
        // Leaving a field, or Enter in it, builds the chart; so does a day picked in its calendar,
        // once the field holds it.
        connect(field, &QDateEdit::editingFinished, this, [this] { f_UpdateChart(); });
        QCalendarWidget* calendar = field->calendarWidget();
        for (auto picked : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
            connect(
                calendar, picked, this, [this] { f_UpdateChart(); }, Qt::QueuedConnection);
    }
    glySave = NewGlyph(bar, u"glySave"_s, QString());
    glySave->setIcon(pictures.Icon(kSaveImage));
    tools->addWidget(glySave);
    tools->addStretch(1);
    column->addWidget(bar);

    Charts = new QChartView(page);
    Charts->setObjectName(u"Charts"_s);
    Charts->setRenderHint(QPainter::Antialiasing);
    Charts->chart()->setBackgroundBrush(QColor(0x4B, 0x5A, 0x62));
    Charts->chart()->setTitle(QString());
    connect(Charts->chart(), &QChart::plotAreaChanged, this, [this] { PlaceBarLabels(); });
    chartMargins_ = Charts->chart()->margins();
    column->addWidget(Charts, 1);

    // The fields are already filled by the menu; the chart follows them.
    connect(ppReportFilter, &QuickPeriodMenu::periodChosen, this, [this] { f_UpdateChart(); });

    ppCatCliFilter = new QMenu(page);
    ppCatCliFilter->setObjectName(u"ppCatCliFilter"_s);
    auto* radios = new QWidget(ppCatCliFilter);
    auto* radioColumn = new QVBoxLayout(radios);
    rbCatCliAll = new QRadioButton(radios);
    rbCatCliAll->setObjectName(u"rbCatCliAll"_s);
    rbCatCliSome = new QRadioButton(radios);
    rbCatCliSome->setObjectName(u"rbCatCliSome"_s);
    radioColumn->addWidget(rbCatCliAll);
    radioColumn->addWidget(rbCatCliSome);
    auto* radioAction = new QWidgetAction(ppCatCliFilter);
    radioAction->setDefaultWidget(radios);
    ppCatCliFilter->addAction(radioAction);
    connect(rbCatCliAll, &QRadioButton::clicked, this,
            [this] { rbCatCliAllClick(filterPopupClient_, true); });
    connect(rbCatCliSome, &QRadioButton::clicked, this,
            [this] { rbCatCliAllClick(filterPopupClient_, false); });

    lblInfo = new QLabel(page);
    lblInfo->setObjectName(u"lblInfo"_s);
    lblInfo->setWindowFlags(Qt::ToolTip);
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setTextFormat(Qt::PlainText);
    lblInfo->setFixedSize(210, 88);
    // The figures are a window of their own, which no hiding of the page reaches: they go with it.
    page->installEventFilter(this);

    connect(cbCharts, &QComboBox::currentIndexChanged, this, [this] { f_UpdateChart(); });
    connect(glyFilterClient, &QToolButton::clicked, this, [this] { ShowFilterPopup(true); });
    connect(glyFilterCategory, &QToolButton::clicked, this, [this] { ShowFilterPopup(false); });
    connect(glySave, &QToolButton::clicked, this, [this] { SaveClicked(); });
}

void TfrmCharts::SetLanguageToForm() {
    // A page built later takes the texts then.
    if (!cbCharts)
        return;
    const QSignalBlocker quiet(cbCharts);
    cbCharts->setItemText(0, lng_frmCharts_cbSpentTime);
    cbCharts->setItemText(1, lng_frmCharts_cbClientsTime);
    cbCharts->setItemText(2, lng_frmCharts_cbCategoryTime);
    // Looked up in the page: once opened, it lives in the main window's dialog layer.
    if (auto* label = lyCharts_->findChild<QLabel*>(u"lblPeriod"_s))
        label->setText(lng_frmCharts_lblPeriod);
    glyFilterClient->setToolTip(lng_frmHint_FilterClient);
    glyFilterCategory->setToolTip(lng_frmHint_FilterCategory);
    glyReportFilter->setToolTip(lng_frmHint_PeriodTemplate);
    glySave->setToolTip(lng_frmHint_SaveChartsPng);
    ppReportFilter->SetLang();
}

void TfrmCharts::dlg_Charts() {
    lyCharts();
    filter_ = {};
    SetFilterLook();
    f_UpdateChart();
}

void TfrmCharts::SetFilterLook() {
    const auto look = [](QToolButton* glyph, bool set) {
        glyph->setProperty("tag", set ? 1 : 0);
        glyph->setChecked(set);
        SetWidgetOpacity(glyph, set ? 1.0 : kFilterOff);
    };
    glyFilterClient->setCheckable(true);
    glyFilterCategory->setCheckable(true);
    look(glyFilterClient, !filter_.client.isEmpty());
    look(glyFilterCategory, !filter_.category.isEmpty());
}

void TfrmCharts::f_UpdateChart() {
    lblInfo->hide();
    lblInfo->clear();
    if (deReport1->date() > deReport2->date()) {
        const QSignalBlocker quiet(deReport2);
        deReport2->setDate(deReport1->date());
    }
    const ChartKind kind = ChartKind(std::clamp(cbCharts->currentIndex(), 0, 2));
    // A pie narrows only by the other dimension.
    filter_ = EffectiveFilter(kind, filter_);
    glyFilterClient->setEnabled(kind != ChartKind::Clients);
    glyFilterCategory->setEnabled(kind != ChartKind::Categories);
    SetFilterLook();

    const ReportPeriod period = FieldsPeriod(deReport1->date(), deReport2->date());
    const ReportSnapshot store = TaskStore ? ReportSnapshot::Take(*TaskStore, period) : ReportSnapshot();
    lstCharts = BuildChart(store, kind, period, filter_);

    QChart* chart = Charts->chart();
    ClearBarLabels();
    chart->removeAllSeries();
    // The chart gives a removed axis back to its caller.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    // A period without time draws nothing, not even an empty legend box.
    chart->legend()->hide();
    chart->setMargins(chartMargins_);
    if (lstCharts.empty())
        return;
    if (kind == ChartKind::SpentTime)
        DrawBars();
    else
        DrawPie();
}

void TfrmCharts::DrawBars() {
    QChart* chart = Charts->chart();
    auto* series = new QStackedBarSeries();
    QStringList days;
    const QString dayFormat = LongYearDateFormat();
    std::int64_t highest = 0;
    // A bar's colour is its set's, so bars of one colour share a set, each holding its own day
    // and zero on the others. A set per bar made a bar item per bar and day: a year's chart
    // took minutes and a gigabyte. Past a year the bars are too thin to tell their colours
    // apart, and the sets' zeros alone cost seconds to lay out: the bars then share one set.
    const bool oneSet = lstCharts.size() > kColouredBarsAtMost;
    std::map<std::uint32_t, QBarSet*> setOfColour;
    const auto setKey = [oneSet](const ChartPoint& bar) { return oneSet ? ChartColors[0] : bar.argb; };
    for (const ChartPoint& bar : lstCharts) {
        QBarSet*& set = setOfColour[setKey(bar)];
        if (!set) {
            set = new QBarSet(QString());
            set->setColor(ColorOf(setKey(bar)));
            set->setBorderColor(ColorOf(setKey(bar)));
            for (std::size_t j = 0; j < lstCharts.size(); ++j)
                set->append(0.0);
            series->append(set);
        }
        // Keyed by the day: the axis merges equal texts, and two days may share a duration.
        days.append(QLocale().toString(QDateOf(bar.day), dayFormat));
        highest = std::max(highest, bar.seconds);
    }
    for (std::size_t i = 0; i < lstCharts.size(); ++i)
        setOfColour[setKey(lstCharts[i])]->replace(static_cast<int>(i), double(lstCharts[i].seconds));
    chart->addSeries(series);
    auto* bottom = new QBarCategoryAxis();
    bottom->append(days);
    // The page writes the days itself, thinned and turned as the width allows.
    bottom->setLabelsVisible(false);
    // No day lines: between bars a pixel wide they would cover the bars.
    bottom->setGridLineVisible(false);
    bottom->setLinePenColor(QColor(0x6F, 0x7B, 0x81));
    chart->addAxis(bottom, Qt::AlignBottom);
    series->attachAxis(bottom);
    auto* left = new QValueAxis();
    left->setVisible(false);
    // Room above the highest bar for its duration.
    left->setRange(0, double(highest) * kBarHeadroom);
    chart->addAxis(left, Qt::AlignLeft);
    series->attachAxis(left);
    connect(series, &QStackedBarSeries::clicked, this,
            [this](int index, QBarSet*) { ChartsClickSeries(index); });

    barSeries_ = series;
    barLabels_.reserve(lstCharts.size());
    dayLabels_.reserve(lstCharts.size());
    const auto newText = [chart](const QString& text) {
        auto* item = new QGraphicsSimpleTextItem(text, chart);
        item->setBrush(QColor(0xFA, 0xFA, 0xFA));
        item->setZValue(chart->zValue() + 10);
        return item;
    };
    for (std::size_t i = 0; i < lstCharts.size(); ++i) {
        barLabels_.push_back(newText(lstCharts[i].label));
        dayLabels_.push_back(newText(days.at(qsizetype(i))));
    }
    PlaceBarLabels();
    // Again once the chart has laid the new axes out.
    QTimer::singleShot(0, this, [this] { PlaceBarLabels(); });
}

void TfrmCharts::DrawPie() {
    QChart* chart = Charts->chart();
    chart->legend()->show();
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setLabelColor(QColor(0x45, 0x45, 0x45));
    chart->legend()->setBrush(QColor(0xF6, 0xF6, 0xF6));
    chart->legend()->setBackgroundVisible(true);
    auto* series = new QPieSeries();
    for (const ChartPoint& point : lstCharts) {
        // The mark: the share on a light plate, its arm in a light grey.
        const QString mark =
            u"<span style=\"background-color:#F6F6F6; color:#020202;\">&nbsp;%1%&nbsp;</span>"_s.arg(
                point.percent);
        QPieSlice* slice = series->append(mark, double(point.seconds));
        slice->setColor(ColorOf(point.argb));
        slice->setBorderWidth(0);
        slice->setBorderColor(ColorOf(point.argb));
        slice->setLabelVisible(true);
        slice->setLabelColor(QColor(0xCC, 0xCC, 0xCC));
    }
    chart->addSeries(series);
    // The legend names each slice; the slice itself shows its share. The legend reads rich text:
    // a name is escaped so that it shows as typed.
    const QList<QLegendMarker*> markers = chart->legend()->markers(series);
    for (qsizetype i = 0; i < markers.size() && std::size_t(i) < lstCharts.size(); ++i)
        markers[i]->setLabel(lstCharts[std::size_t(i)].label.toHtmlEscaped());
    connect(series, &QPieSeries::clicked, this,
            [this, series](QPieSlice* slice) { ChartsClickSeries(int(series->slices().indexOf(slice))); });
}

void TfrmCharts::ClearBarLabels() {
    for (QGraphicsSimpleTextItem* label : barLabels_)
        delete label;
    for (QGraphicsSimpleTextItem* label : dayLabels_)
        delete label;
    barLabels_.clear();
    dayLabels_.clear();
    barSeries_ = nullptr;
}

void TfrmCharts::PlaceBarLabels() {
    if (!barSeries_ || barLabels_.empty())
        return;
    QChart* chart = Charts->chart();
    const QRectF plot = chart->plotArea();
    if (plot.width() <= 0)
        return;
    const qreal slot = plot.width() / qreal(barLabels_.size());
    qreal dayWidth = 0;
    qreal dayHeight = 0;
    for (const QGraphicsSimpleTextItem* day : dayLabels_) {
        dayWidth = std::max(dayWidth, day->boundingRect().width());
        dayHeight = std::max(dayHeight, day->boundingRect().height());
    }
    // The days turn upright when they no longer fit side by side; the room under the bars
    // follows, which lays the chart out again.
    const bool upright = slot < dayWidth + kBarLabelGap;
    const int below = int(std::ceil(upright ? dayWidth : dayHeight)) + 2 * int(kBarLabelGap);
    QMargins margins = chart->margins();
    if (margins.bottom() != below) {
        margins.setBottom(below);
        chart->setMargins(margins);
        return;
    }

    // Each text shows only with room after the last one shown: thinned where the bars are
    // narrower than their texts.
    qreal lastDuration = -1e9;
    qreal lastDay = -1e9;
    for (std::size_t i = 0; i < barLabels_.size(); ++i) {
        const QPointF top = chart->mapToPosition(QPointF(qreal(i), qreal(lstCharts[i].seconds)), barSeries_);

        QGraphicsSimpleTextItem* duration = barLabels_[i];
        const QRectF box = duration->boundingRect();
        const qreal x = top.x() - box.width() / 2;
        const bool durationRoom = x >= lastDuration + kBarLabelGap;
        duration->setVisible(durationRoom);
        if (durationRoom) {
            duration->setPos(x, std::max(plot.top(), top.y() - box.height() - 2));
            lastDuration = x + box.width();
        }

        QGraphicsSimpleTextItem* day = dayLabels_[i];
        const QRectF dayBox = day->boundingRect();
        const qreal across = upright ? dayBox.height() : dayBox.width();
        const qreal start = top.x() - across / 2;
        const bool dayRoom = start >= lastDay + kBarLabelGap;
        day->setVisible(dayRoom);
        if (!dayRoom)
            continue;
        lastDay = start + across;
        day->setRotation(upright ? -90 : 0);
        // Turned, the text runs upwards from its origin.
        day->setPos(start, plot.bottom() + kBarLabelGap + (upright ? dayBox.width() : 0));
    }
}

void TfrmCharts::ChartsClickSeries(int index) {
    lblInfo->hide();
    lblInfo->clear();
    if (index < 0 || std::size_t(index) >= lstCharts.size())
        return;
    lblInfo->setText(lstCharts[std::size_t(index)].clickText);
    // Beside the pointer, on whichever side keeps it inside the page (the last bars are at its edge).
    const QRect page(lyCharts_->mapToGlobal(QPoint(0, 0)), lyCharts_->size());
    lblInfo->move(WindowPlacement::BesidePointer(page, QCursor::pos(), lblInfo->size(), QPoint(12, -44)));
    lblInfo->show();
}

bool TfrmCharts::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lyCharts_ && event->type() == QEvent::Hide && lblInfo)
        lblInfo->hide();
    return PageHostForm::eventFilter(watched, event);
}

QString TfrmCharts::InfoText() const {
    return lblInfo->text();
}

void TfrmCharts::ShowFilterPopup(bool client) {
    filterPopupClient_ = client;
    const bool set = !(client ? filter_.client : filter_.category).isEmpty();
    rbCatCliAll->setText(client ? lng_frmCharts_rbAllClients : lng_frmCharts_rbAllCategories);
    rbCatCliSome->setText(client ? lng_frmCharts_rbSelectedClient : lng_frmCharts_rbSelectedCategory);
    (set ? rbCatCliSome : rbCatCliAll)->setChecked(true);
    QToolButton* glyph = client ? glyFilterClient : glyFilterCategory;
    ppCatCliFilter->popup(glyph->mapToGlobal(QPoint(0, glyph->height())));
}

void TfrmCharts::rbCatCliAllClick(bool client, bool all) {
    ppCatCliFilter->close();
    if (!all) {
        if (openChooser)
            openChooser(client);
        return;
    }
    QString& value = client ? filter_.client : filter_.category;
    if (value.isEmpty())
        return;
    value.clear();
    f_UpdateChart();
}

void TfrmCharts::dlg_UpdateCatCli(bool nClient, const QString& nValue) {
    QString& value = nClient ? filter_.client : filter_.category;
    if (nValue.isEmpty() || nValue == value)
        return;
    value = nValue;
    f_UpdateChart();
}

bool TfrmCharts::SaveChartPng(const QString& fileName) {
    const QFileInfo target(fileName);
    QString reason;
    if (!QDir().mkpath(target.absolutePath())) {
        reason = u"cannot create the folder"_s;
    } else {
        // Written beside the target and renamed over it: a failure keeps the old image.
        QSaveFile file(target.absoluteFilePath());
        const QPixmap picture = Charts->grab();
        if (!file.open(QIODevice::WriteOnly))
            reason = file.errorString();
        else if (!picture.save(&file, "PNG"))
            reason = u"cannot encode the image"_s;
        else if (!file.commit())
            reason = file.errorString();
    }
    if (reason.isEmpty())
        return true;
    LogIt(u"The chart could not be saved: "_s + fileName, reason);
    // The language has no sentence for this; the system's reason names the file's trouble.
    CurrentNotifier().New_Simple(lib_lng_FileMask_SaveToPng,
                                 QFileInfo(fileName).fileName() + u": "_s + reason, kErrorIcon);
    return false;
}

QString TfrmCharts::DefaultPngName() const {
    return SuggestedFileName(
        {cbCharts->currentText(), PeriodForFileName(deReport1->date(), deReport2->date())}, u"png"_s);
}

void TfrmCharts::SaveClicked() {
    const QString fileName =
        askPngFile ? askPngFile() : AskSaveFileName(this, lib_lng_FileMask_Png, u"png"_s, DefaultPngName());
    if (!fileName.isEmpty())
        SaveChartPng(fileName);
}
