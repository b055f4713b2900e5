#pragma once

#include "reports/ChartData.h"
#include "ui/forms/PageHostForm.h"

#include <QMargins>

#include <functional>
#include <vector>

class QChart;
class QGraphicsSimpleTextItem;
class QStackedBarSeries;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QRadioButton;
class QToolButton;
class QuickPeriodMenu;

// The charts form; its page `lyCharts` joins the main window's dialog layer when it first opens.
// It draws the time per day as bars, or its distribution over clients or categories as a pie,
// narrowed to a client or category, and saves the drawing as a PNG image.
class TfrmCharts : public PageHostForm {
    Q_OBJECT
public:
    explicit TfrmCharts(QWidget* parent = nullptr);
    ~TfrmCharts() override;

    // The page's texts after a language change.
    void SetLanguageToForm();
    // Opening: both filters cleared, then the chart of the kind and dates left last time.
    void dlg_Charts();
    // The item the chooser returned for the client (or category) filter; empty changes nothing.
    void dlg_UpdateCatCli(bool nClient, const QString& nValue);
    // Builds the chart of the chosen kind over the date fields.
    void f_UpdateChart();
    // A click on the point with this index: its text in the information popup.
    void ChartsClickSeries(int index);
    // The filter popup's choice: all, or only one chosen in the chooser.
    void rbCatCliAllClick(bool client, bool all);
    // Saves the chart as shown into `fileName`; false, with the old file kept, when it cannot.
    bool SaveChartPng(const QString& fileName);

    const std::vector<ChartPoint>& Points() const { return lstCharts; }
    // The duration texts over the bars, one a bar in the bars' order; hidden where there is no
    // room for them.
    const std::vector<QGraphicsSimpleTextItem*>& BarLabels() const { return barLabels_; }
    // The days under the bars, likewise; turned upright when they do not fit side by side.
    const std::vector<QGraphicsSimpleTextItem*>& DayLabels() const { return dayLabels_; }
    const ChartFilter& Filter() const { return filter_; }
    // The text of the last click on a point; empty after a click beside the points or a build.
    QString InfoText() const;
    // The page widget, wherever it is hosted; its controls are built on the first call (the
    // opener's), and until then the members below are null.
    QWidget* lyCharts();

    // Seams: the save dialog (an empty answer cancels) and the chooser opener.
    std::function<QString()> askPngFile;
    std::function<void(bool client)> openChooser;

    QComboBox* cbCharts = nullptr;
    QToolButton* glyFilterClient = nullptr;
    QToolButton* glyFilterCategory = nullptr;
    QDateEdit* deReport1 = nullptr;
    QDateEdit* deReport2 = nullptr;
    QToolButton* glyReportFilter = nullptr;
    QToolButton* glySave = nullptr;
    QuickPeriodMenu* ppReportFilter = nullptr;
    QMenu* ppCatCliFilter = nullptr;
    QRadioButton* rbCatCliAll = nullptr;
    QRadioButton* rbCatCliSome = nullptr;
    QLabel* lblInfo = nullptr;
    QChartView* Charts = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPage(QWidget* page);
    void ShowFilterPopup(bool client);
    void SetFilterLook();
    void SaveClicked();
    QString DefaultPngName() const;
    void DrawBars();
    void DrawPie();
    void ClearBarLabels();
    // The duration texts over their bars and the day texts upright or turned, as the width allows.
    void PlaceBarLabels();

    QWidget* lyCharts_ = nullptr;
    ReportPeriod startMonth_;
    std::vector<ChartPoint> lstCharts; // the points on screen, in their order
    ChartFilter filter_;
    bool filterPopupClient_ = true;
    QStackedBarSeries* barSeries_ = nullptr;
    QMargins chartMargins_; // the chart's own, before room is made for the days
    std::vector<QGraphicsSimpleTextItem*> barLabels_;
    std::vector<QGraphicsSimpleTextItem*> dayLabels_;
};

extern TfrmCharts* frmCharts;
