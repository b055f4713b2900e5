/*
 * Builds the report page: one list row per report, plus a band with the period fields, the
 * quick-period glyph, the auto-open toggle, Prepare and Cancel. Each row keeps its 1-based report
 * number under Qt::UserRole. The client and category rows carry a "…" glyph and a context-menu
 * entry, both of which go through ChooseValue. ChooseValue sets DialogKind and DialogReturnMode
 * and calls openChooser, and the owner later calls SetValue and ComeBack. Prepare packs the dates,
 * row, client and category into a ReportChoice. It then hands PrepareReport a PagePrepareHost that
 * asks for the target file and reports the outcome in popups.
 */
#include "ui/pages/ReportPage.h"

#include "core/log/Log.h"
#include "core/store/Notifier.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Category.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "platform/ShellOpen.h"
#include "reports/ReportSnapshot.h"
#include "ui/controls/FileDialogs.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/pages/ReportChooser.h"
#include "ui/notify/Notify.h"
#include "ui/pages/PeriodFields.h"
#include "ui/pages/QuickPeriodMenu.h"

#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Height of each report row, which also leaves room for the second line under the client and
// category rows.
constexpr int kRowHeight = 45;
constexpr int kReportIcon = 5;
constexpr int kReportLinkIcon = 44;
constexpr int kErrorIcon = 3;
constexpr int kNoticeSeconds = 8;

// Keeps the calendar day only; the time of day is dropped.
QDate QDateOf(DateTime value) {
    return QDate(value.Year(), value.Month(), value.Day());
}

// A field date that FromParts rejects falls back to the start of today.
DateTime DateOf(const QDate& date) {
    return DateTime::FromParts(date.year(), date.month(), date.day())
        .value_or(CurrentClock().Now().StartOfDay());
}

// The blank item of a tree, or nothing without a store.
QString BlankUid(bool client) {
    // With no store, or no blank item, the result is empty.
    const TZB_Category* blank = TaskStore ? TaskStore->GetBlankCategory(false, client) : nullptr;
    return blank ? blank->fUID : QString();
}

// What Prepare needs, on the page's seams and the program's store and popups.
class PagePrepareHost final : public ReportPrepareHost {
public:
    // Holds only a reference to `ask`, so the host must not outlive the function it was given;
    // btnReportDoClick keeps both on its stack.
    explicit PagePrepareHost(const std::function<QString()>& ask) : ask_(ask) {}

    // An empty answer cancels the prepare, as it does when no asker is set.
    QString AskTargetFile() override { return ask_ ? ask_() : QString(); }
    ReportSnapshot Snapshot() override {
        // An empty snapshot stands in when there is no store.
        return TaskStore ? ReportSnapshot::Take(*TaskStore) : ReportSnapshot();
    }
    void ShowPrepared(const QString& file) override {
        // The linked popup needs NotifyManager; without it, a plain success popup without the link
        // is shown.
        if (NotifyManager) {
            // The link opens this file and nothing else.
            NotifyManager->New_WithLink(lng_frmNotify_Report, lng_frmNotify_ReportOk,
                                        lng_frmNotify_OpenReport, kReportIcon, kReportLinkIcon, {}, nullptr,
                                        file, kNoticeSeconds);
            return;
        }
        CurrentNotifier().New_Simple(lng_frmNotify_Report, lng_frmNotify_ReportOk, kReportIcon);
    }
    void ShowFailed(const QString& reason) override {
        QString text = lng_frmNotify_ReportError;
        // The reason goes on its own line, and only when there is one.
        if (!reason.isEmpty())
            text += u'\n' + reason;
        CurrentNotifier().New_Simple(lng_frmNotify_Report, text, kErrorIcon);
    }
    void OpenReport(const QString& file) override {
        // A report that cannot be opened is only logged; the prepare itself has already succeeded.
        if (!OpenURL(file))
            LogIt(u"The prepared report could not be opened"_s, file);
    }

private:
    const std::function<QString()>& ask_;
};

} // namespace

ReportPage::ReportPage(QWidget* page) : page_(page) {
    page_->resize(PageSize());
    auto* column = new QVBoxLayout(page_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    lstBoxReport = new QListWidget(page_);
    lstBoxReport->setObjectName(u"lstBoxReport"_s);
    lstBoxReport->setStyleSheet(
        u"QListWidget { background: #495860; border: none; } QListWidget::item { padding-left: 12px; border: "
        u"none; } "
        u"QListWidget::item:selected { background: palette(highlight); color: palette(highlighted-text); }"_s);
    // The menu comes from ShowRowMenu and not from Qt's default, so it can depend on the row under
    // the cursor.
    lstBoxReport->setContextMenuPolicy(Qt::CustomContextMenu);
    column->addWidget(lstBoxReport, 1);

    auto* band = new QWidget(page_);
    band->setObjectName(u"lyReportBand"_s);
    band->setStyleSheet(u"#lyReportBand { background: #37474F; }"_s);
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(12, 8, 12, 8);
    // The same helper builds these fields on the charts page; lblReport1 is looked up by name
    // again in SetLang.
    const PeriodFields period = AddPeriodFields(band, row, u"lblReport1"_s);
    deReport1 = period.first;
    deReport2 = period.last;
    glyReportFilter = period.glyph;
    ppReportFilter = period.menu;
    glyReportAutoOpen = new QToolButton(band);
    glyReportAutoOpen->setObjectName(u"glyReportAutoOpen"_s);
    glyReportAutoOpen->setCheckable(true);
    // On at every start of the program; never saved.
    glyReportAutoOpen->setChecked(true);
    glyReportAutoOpen->setText(u"↗"_s);
    glyReportAutoOpen->setCursor(Qt::PointingHandCursor);
    row->addWidget(glyReportAutoOpen);
    row->addStretch(1);
    btnReportDo = new QPushButton(band);
    btnReportDo->setObjectName(u"btnReportDo"_s);
    btnReportClose = new QPushButton(band);
    btnReportClose->setObjectName(u"btnReportClose"_s);
    row->addWidget(btnReportDo);
    row->addWidget(btnReportClose);
    column->addWidget(band);

    ppReportMenu = new QMenu(page_);
    ppReportMenu->setObjectName(u"ppReportMenu"_s);
    // This action is the menu's first, which SetLang and ShowRowMenu reach through
    // actions().constFirst().
    QAction* setValue = ppReportMenu->addAction(QString());
    setValue->setObjectName(u"lbReportMenuSetValue"_s);

    BuildRows();

    // A double-click prepares the report of the clicked row, exactly as Prepare does.
    QObject::connect(lstBoxReport, &QListWidget::itemDoubleClicked, page_, [this] { btnReportDoClick(); });
    QObject::connect(lstBoxReport, &QWidget::customContextMenuRequested, page_,
                     [this](const QPoint& at) { ShowRowMenu(at); });
    // The report number in UserRole tells whether the client or the category is chosen; with no
    // current item nothing happens.
    QObject::connect(setValue, &QAction::triggered, page_, [this] {
        const QListWidgetItem* item = lstBoxReport->currentItem();
        if (item)
            ChooseValue(item->data(Qt::UserRole).toInt() == ReportRows::Client);
    });
    QObject::connect(btnReportDo, &QPushButton::clicked, page_, [this] { btnReportDoClick(); });
    QObject::connect(btnReportClose, &QPushButton::clicked, page_, [this] {
        // The page frame closes the page as cancelled.
        if (closePage)
            closePage();
    });
    // SetLang also fills the row texts, so the rows read correctly before Open runs.
    SetLang();
}

ReportPage::~ReportPage() = default;

void ReportPage::BuildRows() {
    // Report numbers run from 1 to ReportRows::Count; the list index is always the number minus
    // one, which ChooseValue relies on.
    for (int number = 1; number <= ReportRows::Count; ++number) {
        auto* item = new QListWidgetItem(lstBoxReport);
        item->setData(Qt::UserRole, number);
        item->setSizeHint(QSize(0, kRowHeight));
        if (number == ReportRows::Client || number == ReportRows::Category) {
            // The holder sits over the row, and its stretch pushes the glyph to the right edge, 12
            // px in.
            auto* holder = new QWidget(lstBoxReport);
            auto* line = new QHBoxLayout(holder);
            line->setContentsMargins(0, 0, 12, 0);
            line->addStretch(1);
            auto* glyph = new QToolButton(holder);
            const bool client = number == ReportRows::Client;
            glyph->setObjectName(client ? u"GlyClient"_s : u"GlyCategory"_s);
            glyph->setText(u"…"_s);
            glyph->setCursor(Qt::PointingHandCursor);
            line->addWidget(glyph);
            lstBoxReport->setItemWidget(item, holder);
            // The glyph captures which tree it belongs to, so both glyphs can share ChooseValue.
            QObject::connect(glyph, &QToolButton::clicked, page_, [this, client] { ChooseValue(client); });
        }
    }
}

void ReportPage::SetLang() {
    if (auto* label = page_->findChild<QLabel*>(u"lblReport1"_s))
        label->setText(lng_frmCharts_lblPeriod);
    glyReportFilter->setToolTip(lng_frmHint_PeriodTemplate);
    glyReportAutoOpen->setToolTip(lng_frmHint_AutoOpenReport);
    btnReportDo->setText(lng_frmReport_btnPrepare);
    btnReportClose->setText(lib_lng_btn_Cancel);
    // The first action is the "choose value" entry made in the constructor.
    ppReportMenu->actions().constFirst()->setText(lng_frmReport_ppChooseValue);
    ppReportFilter->SetLang();
    // Row titles and the subtitles come from language texts, so they are rebuilt here too.
    f_UpdateReportData();
}

void ReportPage::Open() {
    const ReportPeriod month = QuickReportPeriod(QuickPeriod::ThisMonth);
    deReport1->setDate(QDateOf(month.first));
    deReport2->setDate(QDateOf(month.last));
    // Opening always resets both items to the blank ones, whatever was chosen last time.
    fReportClient = BlankUid(true);
    fReportCategory = BlankUid(false);
    f_UpdateReportData();
    lstBoxReport->setCurrentRow(0);
    lstBoxReport->setFocus();
}

void ReportPage::f_UpdateReportData() {
    // Writes back into the uid it is given: an item that is missing, or a folder, turns the stored
    // value into the blank item's uid.
    const auto subtitle = [](QString& uid, bool client) {
        TZB_Category* item = TaskStore ? TaskStore->GetCategoryByUID(uid) : nullptr;
        if (!item || item->fIsFolder) {
            uid = BlankUid(client);
            item = TaskStore ? TaskStore->GetCategoryByUID(uid) : nullptr;
        }
        return item ? item->GetFullName() : QString();
    };
    const QString client = subtitle(fReportClient, true);
    const QString category = subtitle(fReportCategory, false);
    for (int i = 0; i < lstBoxReport->count(); ++i) {
        QListWidgetItem* item = lstBoxReport->item(i);
        const int number = item->data(Qt::UserRole).toInt();
        QString text = ReportRowTitle(number);
        // Only the client and category rows get a second line, which shows the chosen item's full
        // name.
        if (number == ReportRows::Client)
            text += u'\n' + client;
        if (number == ReportRows::Category)
            text += u'\n' + category;
        item->setText(text);
    }
}

void ReportPage::SetValue(bool client, const QString& uid) {
    (client ? fReportClient : fReportCategory) = uid;
    f_UpdateReportData();
}

void ReportPage::ChooseValue(bool client) {
    // The row whose value is chosen is the one the page comes back to.
    const int row = client ? ReportRows::Client : ReportRows::Category;
    // Row numbers are 1-based and list rows 0-based, so the client row number maps to list row
    // number − 1.
    returnRow_ = row - 1;
    lstBoxReport->setCurrentRow(returnRow_);
    DialogKind = client ? DialogKinds::ReportClient : DialogKinds::ReportCategory;
    DialogReturnMode = 1;
    if (openChooser)
        openChooser(DialogKind, client ? fReportClient : fReportCategory);
}

void ReportPage::ComeBack() {
    f_UpdateReportData();
    lstBoxReport->setCurrentRow(returnRow_);
    lstBoxReport->setFocus();
}

void ReportPage::ShowRowMenu(const QPoint& at) {
    // A menu still open from an earlier right-click is closed before the new one is set up.
    ppReportMenu->close();
    QListWidgetItem* item = lstBoxReport->itemAt(at);
    // A right-click on empty space clears the current row and shows no menu.
    if (!item) {
        lstBoxReport->setCurrentRow(-1);
        return;
    }
    if (!item->isSelected())
        lstBoxReport->setCurrentItem(item);
    const int number = item->data(Qt::UserRole).toInt();
    // Only the client and category rows have a value to choose; on any other row the entry is
    // shown but disabled.
    ppReportMenu->actions().constFirst()->setEnabled(number == ReportRows::Client ||
                                                     number == ReportRows::Category);
    // No entry is highlighted when the menu appears.
    ppReportMenu->setActiveAction(nullptr);
    // Both `at` and itemAt use viewport coordinates, so the viewport maps the point to the screen.
    ppReportMenu->popup(lstBoxReport->viewport()->mapToGlobal(at));
}

QString ReportPage::DefaultTargetFile() const {
    const QListWidgetItem* item = lstBoxReport->currentItem();
    // With no current row the title is empty and the name rests on the period alone.
    const QString title = item ? ReportRowTitle(item->data(Qt::UserRole).toInt()) : QString();
    // The period's end in the name is the later of the two field dates.
    const QDate last = std::max(deReport1->date(), deReport2->date());
    const QString name = SuggestedFileName({title, PeriodForFileName(deReport1->date(), last)}, u"xlsx"_s);
    // The masks are joined with '|' in the form that AskSaveFileName takes.
    return AskSaveFileName(page_, lib_lng_FileMask_Xlsx + u'|' + lib_lng_FileMask_All, u"xlsx"_s, name);
}

void ReportPage::ShowPeriod(const ReportChoice& choice) {
    deReport1->setDate(QDateOf(choice.first));
    deReport2->setDate(QDateOf(choice.last));
}

void ReportPage::btnReportDoClick() {
    ReportChoice choice;
    choice.first = DateOf(deReport1->date());
    choice.last = DateOf(deReport2->date());
    const QListWidgetItem* item = lstBoxReport->currentItem();
    // A current item that is not selected counts as no row, and row 0 goes into the choice.
    choice.row = item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
    choice.client = fReportClient;
    choice.category = fReportCategory;
    // While a prepare is running the button is disabled. A call that comes in meanwhile, such as a
    // row double-click, only writes the dates back and returns.
    if (!btnReportDo->isEnabled()) {
        ShowPeriod(choice);
        return;
    }
    btnReportDo->setEnabled(false);
    const std::function<QString()> ask =
        askTargetFile ? askTargetFile : [this] { return DefaultTargetFile(); };
    PagePrepareHost host(ask);
    PrepareReport(host, choice, glyReportAutoOpen->isChecked());
    // The fields are rewritten from the choice, so a date that DateOf replaced shows as today.
    ShowPeriod(choice);
    btnReportDo->setEnabled(true);
}
