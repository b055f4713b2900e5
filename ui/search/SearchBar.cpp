#include "ui/FrmMain.h"

#include "core/ProcessObjects.h"
#include "core/TaskFilter.h"
#include "core/TaskStore.h"
#include "lang/LangTexts.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/LeftClick.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/CompletedPager.h"
#include "ui/logic/CompletedPeriod.h"
#include "ui/logic/TaskListBuilder.h"
#include "ui/logic/TaskListEntry.h"

#include <QButtonGroup>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// Images of ilBlue18; they stay the same whatever the toggle's state.
constexpr int kImageImportant = 9;
constexpr int kImageZero = 75;
constexpr int kImageClient = 18;
constexpr int kImageCategory = 17;
constexpr int kImageCompleted = 20;
constexpr int kImageClear = 39;
constexpr int kImageSearch = 12;

constexpr qreal kToggleOnOpacity = 1.0;
constexpr qreal kToggleOffOpacity = 0.6;
constexpr int kGlyphSide = 26;

constexpr int kPagerHeight = 50;
constexpr int kPagerButtonWidth = 45;
constexpr int kPagerButtonHeight = 31;
constexpr int kPagerDotsWidth = 26;
constexpr int kPagerGap = 14;

// The toggle state lives in the glyph's tag, as the other glyphs of the window keep theirs.
constexpr const char* kTag = "Tag";
constexpr const char* kButtonStyle = "buttonstyle";

const char* const kPagerStyleSheet = R"(
#pnlAmoListPag { background: #1e2228; border-top: 1px solid #2c323b; }
#lblAmoPagLeft, #lblAmoPagRight { color: #9aa4b2; }
QPushButton[buttonstyle="buttonstyle_"] { background: #252a31; color: #c9d1db; border: none; border-radius: 6px; }
QPushButton[buttonstyle="buttonstyle_on"] { background: #2f4a66; color: #ffffff; border: none; border-radius: 6px; }
QPushButton:disabled { color: #5b6470; }
)";

bool TagOn(const QWidget* widget) {
    return widget->property(kTag).toInt() == 1;
}

// Full opacity under the pointer; leaving restores the value the tag asks for.
class ToggleHover : public QObject {
public:
    explicit ToggleHover(Glyph* glyph) : QObject(glyph), glyph_(glyph) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == glyph_ && glyph_->isEnabled()) {
            if (event->type() == QEvent::Enter)
                glyph_->SetOpacity(kToggleOnOpacity);
            else if (event->type() == QEvent::Leave)
                glyph_->SetOpacity(TagOn(glyph_) ? kToggleOnOpacity : kToggleOffOpacity);
        }
        return false;
    }

private:
    Glyph* glyph_;
};

// A small panel that closes when anything outside it is pressed.
QFrame* NewPopup(const QString& name, QWidget* parent) {
    auto* popup = new QFrame(parent, Qt::Popup);
    popup->setObjectName(name);
    popup->setFrameShape(QFrame::StyledPanel);
    return popup;
}

QRadioButton* NewRadio(const QString& name, QWidget* popup, QButtonGroup* group) {
    auto* button = new QRadioButton(popup);
    button->setObjectName(name);
    popup->layout()->addWidget(button);
    group->addButton(button);
    return button;
}

void ShowPopupUnder(QWidget* popup, QWidget* anchor) {
    popup->adjustSize();
    popup->move(anchor->mapToGlobal(QPoint(anchor->width() - popup->width(), anchor->height())));
    popup->show();
}

QPushButton* NewPagerButton(const QString& name, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(kPagerButtonWidth, kPagerButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty(kButtonStyle, u"buttonstyle_"_s);
    return button;
}

QLabel* NewPagerDots(const QString& name, QWidget* parent) {
    auto* label = new QLabel(u"..."_s, parent);
    label->setObjectName(name);
    label->setFixedWidth(kPagerDotsWidth);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void SetButtonStyle(QPushButton* button, bool current) {
    const QString style = current ? u"buttonstyle_on"_s : u"buttonstyle_"_s;
    if (button->property(kButtonStyle).toString() == style)
        return;
    button->setProperty(kButtonStyle, style);
    // A changed dynamic property takes effect in the style sheet only after a re-polish.
    button->style()->unpolish(button);
    button->style()->polish(button);
}

} // namespace

// ---- building ----

QWidget* TfrmMain::BuildSearchBar(QWidget* parent) {
    lbSearchItem = new QWidget(parent);
    lbSearchItem->setObjectName(u"lbSearchItem"_s);
    lbSearchItem->setFixedHeight(44);
    auto* row = new QHBoxLayout(lbSearchItem);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(4);
    glyFilterSearch = new Glyph(lbSearchItem);
    glyFilterSearch->setObjectName(u"glyFilterSearch"_s);
    glyFilterSearch->setFixedSize(kGlyphSide, kGlyphSide);
    glyFilterSearch->SetImageIndex(kImageSearch);
    row->addWidget(glyFilterSearch);
    // Typing only edits the text; Enter applies it (edFilterKeyDown).
    edFilter = new QLineEdit(lbSearchItem);
    edFilter->setObjectName(u"edFilter"_s);
    edFilter->setMaxLength(200);
    edFilter->installEventFilter(this);
    row->addWidget(edFilter, 1);

    lblFilterDates = new QLabel(lbSearchItem);
    lblFilterDates->setObjectName(u"lblFilterDates"_s);
    lblFilterDates->setTextFormat(Qt::PlainText);
    lblFilterDates->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblFilterDates->hide();
    SetWidgetOpacity(lblFilterDates, 0.5);
    row->addWidget(lblFilterDates);

    const struct {
        Glyph** glyph;
        const char* name;
        int image;
    } glyphs[] = {
        {&glyFilterCompleted, "glyFilterCompleted", kImageCompleted},
        {&glyFilterClient, "glyFilterClient", kImageClient},
        {&glyFilterCategory, "glyFilterCategory", kImageCategory},
        {&glyFilterImportant, "glyFilterImportant", kImageImportant},
        {&glyFilterZero, "glyFilterZero", kImageZero},
        {&glyFilterCancel, "glyFilterCancel", kImageClear},
    };
    for (const auto& made : glyphs) {
        auto* glyph = new Glyph(lbSearchItem);
        glyph->setObjectName(QString::fromLatin1(made.name));
        glyph->setFixedSize(kGlyphSide, kGlyphSide);
        glyph->SetImageIndex(made.image);
        glyph->setCursor(Qt::PointingHandCursor);
        glyph->setProperty(kTag, 0);
        glyph->SetOpacity(kToggleOffOpacity);
        glyph->installEventFilter(new ToggleHover(glyph));
        OnLeftClick(glyph, [this, glyph] { f_SearchGlyphClick(glyph); });
        row->addWidget(glyph);
        *made.glyph = glyph;
    }
    // The period toggle belongs to the completed view alone.
    glyFilterCompleted->SetOpacity(0);
    glyFilterCompleted->setEnabled(false);

    auto* search = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(search, &QShortcut::activated, this, &TfrmMain::acSearchExecute);
    BuildSearchPopups();
    f_SetSearchTexts();
    return lbSearchItem;
}

void TfrmMain::BuildSearchPopups() {
    ppFilterPeriod = NewPopup(u"ppFilterPeriod"_s, this);
    new QVBoxLayout(ppFilterPeriod);
    auto* periods = new QButtonGroup(ppFilterPeriod);
    rbFilterPeriodDay = NewRadio(u"rbFilterPeriodDay"_s, ppFilterPeriod, periods);
    rbFilterPeriodWeek = NewRadio(u"rbFilterPeriodWeek"_s, ppFilterPeriod, periods);
    rbFilterPeriodMonth = NewRadio(u"rbFilterPeriodMonth"_s, ppFilterPeriod, periods);
    rbFilterPeriodMonth6 = NewRadio(u"rbFilterPeriodMonth6"_s, ppFilterPeriod, periods);
    rbFilterPeriodYear = NewRadio(u"rbFilterPeriodYear"_s, ppFilterPeriod, periods);
    rbFilterPeriodFull = NewRadio(u"rbFilterPeriodFull"_s, ppFilterPeriod, periods);
    rbFilterPeriodMonth->setChecked(true);
    connect(periods, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* button) { rbFilterPeriodDayClick(button); });

    ppCatCliFilter = NewPopup(u"ppCatCliFilter"_s, this);
    ppCatCliFilter->setProperty(kTag, 0);
    new QVBoxLayout(ppCatCliFilter);
    auto* choices = new QButtonGroup(ppCatCliFilter);
    rbCatCliAll = NewRadio(u"rbCatCliAll"_s, ppCatCliFilter, choices);
    rbCatCliDef = NewRadio(u"rbCatCliDef"_s, ppCatCliFilter, choices);
    rbCatCliSome = NewRadio(u"rbCatCliSome"_s, ppCatCliFilter, choices);
    // Choosing one client or category needs the chooser page, which the window does not have yet.
    rbCatCliSome->setEnabled(false);
    connect(choices, &QButtonGroup::buttonClicked, this,
            [this](QAbstractButton* button) { rbCatCliAllClick(button); });
}

QWidget* TfrmMain::BuildCompletedPager(QWidget* parent) {
    pnlAmoListPag = new QWidget(parent);
    pnlAmoListPag->setObjectName(u"pnlAmoListPag"_s);
    pnlAmoListPag->setFixedHeight(kPagerHeight);
    pnlAmoListPag->setAttribute(Qt::WA_StyledBackground);
    pnlAmoListPag->setStyleSheet(QString::fromLatin1(kPagerStyleSheet));
    pnlAmoListPag->hide();
    auto* centre = new QHBoxLayout(pnlAmoListPag);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* lypnlAmoListPag = new QWidget(pnlAmoListPag);
    lypnlAmoListPag->setObjectName(u"lypnlAmoListPag"_s);
    centre->addWidget(lypnlAmoListPag, 0, Qt::AlignCenter);
    auto* row = new QHBoxLayout(lypnlAmoListPag);
    row->setContentsMargins(kPagerGap, 0, kPagerGap, 0);
    row->setSpacing(kPagerGap);

    btnAmoPagLeft = NewPagerButton(u"btnAmoPagLeft"_s, lypnlAmoListPag);
    btnAmoPagLeft->setText(u"<"_s);
    btnAmoPagFirst = NewPagerButton(u"btnAmoPagFirst"_s, lypnlAmoListPag);
    lblAmoPagLeft = NewPagerDots(u"lblAmoPagLeft"_s, lypnlAmoListPag);
    btnAmoPag2 = NewPagerButton(u"btnAmoPag2"_s, lypnlAmoListPag);
    btnAmoPag3 = NewPagerButton(u"btnAmoPag3"_s, lypnlAmoListPag);
    btnAmoPag4 = NewPagerButton(u"btnAmoPag4"_s, lypnlAmoListPag);
    lblAmoPagRight = NewPagerDots(u"lblAmoPagRight"_s, lypnlAmoListPag);
    btnAmoPagLast = NewPagerButton(u"btnAmoPagLast"_s, lypnlAmoListPag);
    btnAmoPagRight = NewPagerButton(u"btnAmoPagRight"_s, lypnlAmoListPag);
    btnAmoPagRight->setText(u">"_s);
    // Hidden elements leave no gap, so the shown ones line up in this order.
    for (QWidget* element :
         std::initializer_list<QWidget*>{btnAmoPagLeft, btnAmoPagFirst, lblAmoPagLeft, btnAmoPag2, btnAmoPag3,
                                         btnAmoPag4, lblAmoPagRight, btnAmoPagLast, btnAmoPagRight})
        row->addWidget(element);
    for (QPushButton* button :
         {btnAmoPagLeft, btnAmoPagFirst, btnAmoPag2, btnAmoPag3, btnAmoPag4, btnAmoPagLast, btnAmoPagRight})
        connect(button, &QPushButton::clicked, this, [this, button] { btnAmoPagLeftClick(button); });
    return pnlAmoListPag;
}

void TfrmMain::f_SetSearchTexts() {
    if (!lbSearchItem)
        return;
    glyFilterCompleted->setToolTip(lng_frmHint_FilterCompletedPeriod);
    glyFilterClient->setToolTip(lng_frmHint_FilterClient);
    glyFilterCategory->setToolTip(lng_frmHint_FilterCategory);
    glyFilterImportant->setToolTip(lng_frmHint_FilterImportant);
    glyFilterZero->setToolTip(lng_frmHint_FilterNoneZeroAtt);
    glyFilterCancel->setToolTip(lng_frmHint_FilterClear);
    rbFilterPeriodDay->setText(lng_frmReport_ppPeriodDay);
    rbFilterPeriodWeek->setText(lng_frmReport_ppPeriodWeek);
    rbFilterPeriodMonth->setText(lng_frmReport_ppPeriodMonth);
    rbFilterPeriodMonth6->setText(lng_frmReport_ppPeriodSixMonth);
    rbFilterPeriodYear->setText(lng_frmReport_ppPeriodYear);
    rbFilterPeriodFull->setText(lng_frmReport_ppPeriodFull);
}

// ---- after a build ----

void TfrmMain::f_AfterListBuilt() {
    // The blue images are painted after the window is made; the glyphs take them on first use.
    if (!ilBlue18.IsEmpty() && glyFilterCancel->Images().IsEmpty()) {
        for (Glyph* glyph : {glyFilterSearch, glyFilterCompleted, glyFilterClient, glyFilterCategory,
                             glyFilterImportant, glyFilterZero, glyFilterCancel})
            glyph->SetImages(ilBlue18);
    }
    const bool completed = ViewOf(CurrentFilter) == TaskView::Completed;
    lblFilterDates->setVisible(completed);
    glyFilterCompleted->setProperty(kTag, completed ? 1 : 0);
    glyFilterCompleted->SetOpacity(completed ? kToggleOnOpacity : 0);
    glyFilterCompleted->setEnabled(completed);
    glyFilterCompleted->setAttribute(Qt::WA_TransparentForMouseEvents, !completed);
    if (completed)
        f_SetUpCompletedPager();
    else
        pnlAmoListPag->hide();
}

void TfrmMain::f_SetUpCompletedPager() {
    const CompletedPager pager = ComputeCompletedPager(iAmoListAllEl, iAmoListCurrentPage);
    iAmoListCurrentPage = pager.page;
    pnlAmoListPag->setVisible(pager.visible);
    if (!pager.visible)
        return;
    QPushButton* const numbered[5] = {btnAmoPagFirst, btnAmoPag2, btnAmoPag3, btnAmoPag4, btnAmoPagLast};
    for (int i = 0; i < 5; ++i) {
        QPushButton* button = numbered[i];
        const int page = pager.buttons[i];
        button->setVisible(page > 0);
        button->setProperty(kTag, page);
        button->setText(QString::number(page));
        SetButtonStyle(button, page == pager.page);
    }
    lblAmoPagLeft->setVisible(pager.leftDots);
    lblAmoPagRight->setVisible(pager.rightDots);
    btnAmoPagLeft->setEnabled(pager.previousEnabled);
    btnAmoPagRight->setEnabled(pager.nextEnabled);
}

void TfrmMain::btnAmoPagLeftClick(QObject* sender) {
    int page = iAmoListCurrentPage;
    if (sender == btnAmoPagLeft)
        --page;
    else if (sender == btnAmoPagRight)
        ++page;
    else if (sender)
        page = sender->property(kTag).toInt();
    page = ClampCompletedPage(page, iAmoListAllEl);
    if (page == iAmoListCurrentPage)
        return;
    iAmoListCurrentPage = page;
    f_BuildFilter();
    lstBoxTasks->scrollToTop();
}

// ---- the search bar ----

void TfrmMain::f_SetSearchToggle(Glyph* glyph, bool on) {
    glyph->setProperty(kTag, on ? 1 : 0);
    glyph->SetOpacity(on ? kToggleOnOpacity : kToggleOffOpacity);
}

void TfrmMain::f_SyncSearchToggles() {
    if (!lbSearchItem)
        return;
    f_SetSearchToggle(glyFilterImportant, f_Search.onlyImportant);
    f_SetSearchToggle(glyFilterZero, f_Search.onlyWithTime);
    f_SetSearchToggle(glyFilterClient, f_Search.byClient);
    f_SetSearchToggle(glyFilterCategory, f_Search.byCategory);
    // The period toggle is shown only while its opacity is not 0.
    if (glyFilterCompleted->Opacity() != 0)
        f_SetSearchToggle(glyFilterCompleted, TagOn(glyFilterCompleted));
}

bool TfrmMain::edFilterKeyDown(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        acSearchExecute();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        f_FilterLastEnter = false;
        return false;
    }
    if (!f_FilterLastEnter) {
        f_FilterLastEnter = true;
        iAmoListCurrentPage = 1;
        f_BuildFilter();
        edFilter->setFocus();
        edFilter->deselect();
        return true;
    }
    f_FilterLastEnter = false;
    // The board keeps its own columns; the list is where the first row can take the focus.
    if (f_BoardInUse())
        return true;
    lstBoxTasks->setFocus();
    for (int row = 0; row < taskListModel_->rowCount(); ++row) {
        const TaskListEntry* entry = taskListModel_->EntryAt(row);
        if (!entry || (!entry->task && !entry->group))
            continue;
        const QModelIndex index = taskListModel_->index(row, 0);
        lstBoxTasks->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        lstBoxTasks->scrollTo(index);
        break;
    }
    return true;
}

void TfrmMain::f_SearchGlyphClick(Glyph* glyph) {
    if (glyph == glyFilterCancel) {
        edFilter->clear();
        f_Search.text.clear();
        iAmoListCurrentPage = 1;
        f_Search.byCategory = false;
        f_Search.category.clear();
        f_Search.onlyWithTime = false;
        f_Search.byClient = false;
        f_Search.client.clear();
        f_Search.onlyImportant = false;
        f_SyncSearchToggles();
        // The rebuild turns the period toggle on again in the completed view.
        f_SetSearchToggle(glyFilterCompleted, false);
        rbFilterPeriodMonth->setChecked(true);
        if (ViewOf(CurrentFilter) == TaskView::Completed)
            f_SetCompletedPeriod();
        f_BuildFilter();
        return;
    }
    if (glyph == glyFilterCompleted) {
        ShowPopupUnder(ppFilterPeriod, glyFilterCompleted);
        return;
    }
    if (glyph == glyFilterClient || glyph == glyFilterCategory) {
        f_OpenCatCliPopup(glyph == glyFilterCategory);
        return;
    }
    if (glyph == glyFilterImportant)
        f_Search.onlyImportant = !f_Search.onlyImportant;
    else if (glyph == glyFilterZero)
        f_Search.onlyWithTime = !f_Search.onlyWithTime;
    else
        return;
    f_SyncSearchToggles();
    iAmoListCurrentPage = 1;
    f_BuildFilter();
}

void TfrmMain::f_OpenCatCliPopup(bool category) {
    ppCatCliFilter->setProperty(kTag, category ? 1 : 0);
    rbCatCliAll->setText(category ? lng_frmCharts_rbAllCategories : lng_frmCharts_rbAllClients);
    rbCatCliSome->setText(category ? lng_frmCharts_rbSelectedCategory : lng_frmCharts_rbSelectedClient);
    rbCatCliDef->setText(lib_lng_Global_Default);
    const QString& value = category ? f_Search.category : f_Search.client;
    const QString blank = category ? u"CTG0"_s : u"CLG0"_s;
    QRadioButton* checked = value.isEmpty() ? rbCatCliAll : value == blank ? rbCatCliDef : rbCatCliSome;
    checked->setChecked(true);
    ShowPopupUnder(ppCatCliFilter, category ? glyFilterCategory : glyFilterClient);
}

void TfrmMain::rbCatCliAllClick(QObject* sender) {
    ppCatCliFilter->hide();
    const bool category = TagOn(ppCatCliFilter);
    bool& on = category ? f_Search.byCategory : f_Search.byClient;
    QString& value = category ? f_Search.category : f_Search.client;
    if (sender == rbCatCliAll) {
        on = false;
        value.clear();
    } else if (sender == rbCatCliDef) {
        on = true;
        value = category ? u"CTG0"_s : u"CLG0"_s;
    } else {
        return;
    }
    f_SyncSearchToggles();
    iAmoListCurrentPage = 1;
    f_BuildFilter();
}

// ---- the period of the completed view ----

void TfrmMain::f_SetCompletedPeriod() {
    if (!TaskStore || !FilterCompleted)
        return;
    // The buttons stand in the order of the choices.
    const QRadioButton* const buttons[] = {rbFilterPeriodDay,    rbFilterPeriodWeek, rbFilterPeriodMonth,
                                           rbFilterPeriodMonth6, rbFilterPeriodYear, rbFilterPeriodFull};
    auto choice = CompletedPeriodChoice::Month;
    for (int i = 0; i < int(std::size(buttons)); ++i) {
        if (buttons[i]->isChecked())
            choice = static_cast<CompletedPeriodChoice>(i);
    }
    const CompletedPeriod period = CurrentCompletedPeriod(choice, *TaskStore);
    FilterCompleted->DT_CompletedBegin = period.begin;
    FilterCompleted->DT_CompletedEnd = period.end;
    lblFilterDates->setText(CompletedPeriodText(period));
}

void TfrmMain::f_EnterCompletedView() {
    iAmoListCurrentPage = 1;
    CurrentFilter = FilterCompleted;
    pnlNewTask->hide();
    f_SetCompletedPeriod();
    f_BuildFilter();
    if (lbSearchItem->isHidden())
        acSearchExecute();
}

void TfrmMain::rbFilterPeriodDayClick(QObject* sender) {
    if (auto* button = qobject_cast<QRadioButton*>(sender))
        button->setChecked(true);
    ppFilterPeriod->hide();
    f_EnterCompletedView();
}
