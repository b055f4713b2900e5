/*
 * Builds the summary page: four checkable tabs, a figure band with a toggle link and three value
 * blocks, a subtitle, and a list of rows with a share bar each. f_SelectSvodTab resets the link
 * toggle and calls f_SetSvod. f_SetSvod takes a snapshot of the store for the tab's period and
 * keeps BuildSummary's result in figures_, and ShowFigures only displays what figures_ holds. tab_
 * and fSvodLinkTag are the state shared by these steps, and the link click flips fSvodLinkTag
 * while keeping the tab. A double-click copies a row's title.
 */
#include "ui/pages/SummaryPage.h"

#include "core/store/TaskStore.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "platform/Clipboard.h"
#include "reports/ReportSnapshot.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Height of each row, for its title, time line and 6 px bar.
constexpr int kRowHeight = 67;
// Point size of the three large figure values.
constexpr int kFigureFontSize = 40;

QLabel* NewLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Titles come from the user: shown as written, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// One row: the title, the time and the share of the total as a bar.
QWidget* NewRow(QWidget* parent, const SummaryRow& row) {
    auto* widget = new QWidget(parent);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(2);
    QLabel* title = NewLabel(widget, u"Title"_s);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() + 2);
    title->setFont(font);
    title->setText(row.title);
    column->addWidget(title);
    QLabel* time = NewLabel(widget, u"Time"_s);
    time->setText(row.timeText);
    // Alpha 166 of 255, about 65 % opaque.
    time->setStyleSheet(u"color: rgba(255, 255, 255, 166);"_s);
    column->addWidget(time);
    auto* bar = new QProgressBar(widget);
    bar->setObjectName(u"Share"_s);
    bar->setRange(0, 100);
    bar->setValue(row.percent);
    bar->setTextVisible(false);
    bar->setFixedHeight(6);
    column->addWidget(bar);
    return widget;
}

} // namespace

SummaryPage::SummaryPage(QWidget* page) : page_(page) {
    page_->resize(PageSize());
    auto* column = new QVBoxLayout(page_);
    column->setContentsMargins(0, 0, 0, 0);

    auto* tabs = new QWidget(page_);
    tabs->setObjectName(u"lySvodTabs"_s);
    tabs->setStyleSheet(
        u"#lySvodTabs { background: #3D4E57; } QPushButton:checked { background: #3398FE; }"_s);
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 1, 0, 1);
    for (int i = 0; i < 4; ++i) {
        // Object names run rctSvod1 to rctSvod4, and each tab's number is its index plus one.
        rctSvod[std::size_t(i)] = new QPushButton(tabs);
        rctSvod[std::size_t(i)]->setObjectName(u"rctSvod%1"_s.arg(i + 1));
        rctSvod[std::size_t(i)]->setCheckable(true);
        rctSvod[std::size_t(i)]->setFlat(true);
        rctSvod[std::size_t(i)]->setFixedSize(153, 39);
        rctSvod[std::size_t(i)]->setCursor(Qt::PointingHandCursor);
        tabRow->addWidget(rctSvod[std::size_t(i)]);
        // `i` is captured by value, so each button keeps its own tab number.
        QObject::connect(rctSvod[std::size_t(i)], &QPushButton::clicked, page_, [this, i] {
            // The tab already selected stays as it is, period included.
            if (tab_ == i + 1) {
                // A click toggles a checkable button off, so the current tab is checked again by
                // hand.
                rctSvod[std::size_t(i)]->setChecked(true);
                return;
            }
            f_SelectSvodTab(i + 1);
        });
    }
    tabRow->addStretch(1);
    column->addWidget(tabs);

    auto* figures = new QWidget(page_);
    figures->setObjectName(u"lySvodMainBlock1"_s);
    auto* figureRow = new QHBoxLayout(figures);
    auto* left = new QVBoxLayout();
    lblSvodT1 = NewLabel(figures, u"lblSvodT1"_s);
    left->addWidget(lblSvodT1);
    fSvodLink1 = new QPushButton(figures);
    fSvodLink1->setObjectName(u"fSvodLink1"_s);
    fSvodLink1->setFlat(true);
    fSvodLink1->setCursor(Qt::PointingHandCursor);
    left->addWidget(fSvodLink1);
    figureRow->addLayout(left);
    figureRow->addStretch(1);
    // Three blocks, lySvodBlock1 to 3, each pair a large value with a caption aligned to its
    // bottom.
    for (int i = 0; i < 3; ++i) {
        auto* block = new QWidget(figures);
        block->setObjectName(u"lySvodBlock%1"_s.arg(i + 1));
        auto* line = new QHBoxLayout(block);
        QLabel* value = NewLabel(block, u"lblSvodBlockData%1"_s.arg(i + 1));
        QFont font = value->font();
        font.setPointSize(kFigureFontSize);
        value->setFont(font);
        QLabel* caption = NewLabel(block, u"lblSvodBlockDataText%1"_s.arg(i + 1));
        caption->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
        line->addWidget(value);
        line->addWidget(caption);
        lblSvodBlockData[std::size_t(i)] = value;
        lblSvodBlockDataText[std::size_t(i)] = caption;
        figureRow->addWidget(block);
    }
    column->addWidget(figures);

    lblSvodSubTitle = NewLabel(page_, u"lblSvodSubTitle"_s);
    // Inset as the figures above it, not against the page's edge.
    int insetLeft = 0;
    int insetRight = 0;
    // Reads the margins the style gives the figure row.
    figureRow->getContentsMargins(&insetLeft, nullptr, &insetRight, nullptr);
    lblSvodSubTitle->setContentsMargins(insetLeft, 4, insetRight, 6);
    column->addWidget(lblSvodSubTitle);
    lstBoxSvod = new QListWidget(page_);
    lstBoxSvod->setObjectName(u"lstBoxSvod"_s);
    lstBoxSvod->setStyleSheet(u"QListWidget { background: #5A676E; border: none; }"_s);
    column->addWidget(lstBoxSvod, 1);

    QObject::connect(fSvodLink1, &QPushButton::clicked, page_, [this] { f_SvodLinkClick(); });
    QObject::connect(lstBoxSvod, &QListWidget::itemDoubleClicked, page_, [this] { lstBoxSvodDblClick(); });
    // Only the texts are set here; figures appear once Open selects a tab.
    SetLang();
}

void SummaryPage::SetLang() {
    // Paired with the tab buttons by position: day, month, clients, category.
    const QString* texts[] = {&lng_frmSvot_TabDay, &lng_frmSvot_TabMonth, &lng_frmSvot_TabClients,
                              &lng_frmSvot_TabCategory};
    for (std::size_t i = 0; i < rctSvod.size(); ++i)
        rctSvod[i]->setText(*texts[i]);
    lblSvodT1->setText(lng_frmSvod_MainData);
}

void SummaryPage::Open() {
    f_SelectSvodTab(1);
}

void SummaryPage::f_SelectSvodTab(int tab) {
    tab_ = tab;
    // Each change of tab starts with the link toggle off.
    fSvodLinkTag = 0;
    // Exactly one tab ends up checked, so nothing is checked for a number outside 1 to 4.
    for (std::size_t i = 0; i < rctSvod.size(); ++i)
        rctSvod[i]->setChecked(int(i) + 1 == tab);
    f_SetSvod(tab);
}

void SummaryPage::f_SvodLinkClick() {
    // Flips between 0 and 1 and rebuilds the same tab with the other period.
    fSvodLinkTag = fSvodLinkTag == 0 ? 1 : 0;
    f_SetSvod(tab_);
}

void SummaryPage::f_SetSvod(int tab) {
    // A number outside 1 to 4 is clamped to the nearest end, so 0 gives tab 1 and 7 gives tab 4.
    const SummaryTab kind = SummaryTab(std::clamp(tab, 1, 4));
    const DateTime now = CurrentClock().Now();
    const ReportPeriod period = SummaryPeriod(kind, fSvodLinkTag != 0, now);
    // The snapshot covers only this period, and an empty one stands in without a store.
    const ReportSnapshot store = TaskStore ? ReportSnapshot::Take(*TaskStore, period) : ReportSnapshot();
    figures_ = BuildSummary(store, kind, fSvodLinkTag != 0, now);
    ShowFigures();
}

void SummaryPage::ShowFigures() {
    // Updates stay off while the list is cleared and refilled, then come back on.
    lstBoxSvod->setUpdatesEnabled(false);
    lstBoxSvod->clear();
    for (const SummaryRow& row : figures_.rows) {
        auto* item = new QListWidgetItem(lstBoxSvod);
        item->setSizeHint(QSize(0, kRowHeight));
        // The title is kept in the item itself, because the row widget hides the item's text and
        // the double-click copies from here.
        item->setData(Qt::UserRole, row.title);
        lstBoxSvod->setItemWidget(item, NewRow(lstBoxSvod, row));
    }
    lstBoxSvod->setUpdatesEnabled(true);
    for (std::size_t i = 0; i < 3; ++i) {
        // The third block is always shown; the first two only when BuildSummary says so.
        const bool shown = i == 2 || figures_.taskBlocksShown;
        // The whole block is hidden, value and caption together.
        lblSvodBlockData[i]->parentWidget()->setVisible(shown);
        lblSvodBlockData[i]->setText(figures_.blocks[i].value);
        // The caption's break is a carriage return, which a label does not break at.
        lblSvodBlockDataText[i]->setText(QString(figures_.blocks[i].caption).replace(QChar(13), QChar(10)));
    }
    lblSvodSubTitle->setText(figures_.subtitle);
    fSvodLink1->setText(figures_.linkText);
}

void SummaryPage::lstBoxSvodDblClick() {
    // Nothing is copied without a current row.
    if (const QListWidgetItem* item = lstBoxSvod->currentItem())
        SetClipboardText(item->data(Qt::UserRole).toString());
}
