#include "ui/main/FrmMain.h"

#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/TaskFilter.h"
#include "ui/controls/Controls.h"
#include "ui/controls/Glyph.h"
#include "ui/controls/HoverFade.h"
#include "ui/controls/PaintedIcons.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/list/TaskListBuilder.h"
#include "ui/logic/list/TaskListEntry.h"
#include "ui/logic/search/CompletedPeriod.h"
#include "ui/search/SearchBar.h"

#include <QListView>
#include <QPainter>
#include <QWidget>

#include <array>

TQVL_ImgLink* ViewLink1 = nullptr;
TQVL_ImgLink* ViewLink2 = nullptr;
TQVL_ImgLink* ViewLink3 = nullptr;
TQVL_ImgLink* ViewLink4 = nullptr;
TQVL_ImgLink* ViewLink5 = nullptr;
TQVL_ImgLink* ViewLink6 = nullptr;

namespace {

// The view links share one radio group.
constexpr int kViewLinkGroup = 1;

std::array<TQVL_ImgLink**, 6> ViewLinkGlobals() {
    return {&ViewLink1, &ViewLink2, &ViewLink3, &ViewLink4, &ViewLink5, &ViewLink6};
}

TZB_Filter* FilterOfView(int view) {
    switch (view) {
    case 1:
        return FilterActive;
    case 2:
        return FilterImportant;
    case 3:
        return FilterPlanWeek;
    case 4:
        return FilterPlanMonth;
    case 5:
        return FilterTrello;
    case 6:
        return FilterCompleted;
    default:
        return nullptr;
    }
}

// Image slots of the column's link k: pointer over, normal, active, pressed. The settings link
// sits between views 5 and 6, so view 6 is link 6.
int FirstSlotOfView(int view) {
    return 4 * (view <= 5 ? view - 1 : 6);
}

ImageList LeftPanelImages() {
    ImageList images;
    for (int view = 1; view <= 6; ++view) {
        const int first = FirstSlotOfView(view);
        images.Set(first, PaintedViewIcon(view, ViewIconState::PointerOver));
        images.Set(first + 1, PaintedViewIcon(view, ViewIconState::Normal));
        images.Set(first + 2, PaintedViewIcon(view, ViewIconState::Active));
        images.Set(first + 3, PaintedViewIcon(view, ViewIconState::Pressed));
    }
    return images;
}

// The soft plate behind the current view's link; its opacity says whether it is the current one.
class ViewHighlight : public QWidget {
public:
    explicit ViewHighlight(QWidget* place) : QWidget(place) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(place->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x2F, 0x4A, 0x66));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

constexpr qreal kHighlightOn = 0.8;
constexpr qreal kHighlightAtStart = 0.6;

QString HighlightName(int view) {
    return QStringLiteral("rctLoFilter%1").arg(view);
}

// The plate of the view's place, made behind the link's image the first time.
QWidget* HighlightOf(QWidget* place, int view) {
    if (auto* existing = place->findChild<QWidget*>(HighlightName(view), Qt::FindDirectChildrenOnly))
        return existing;
    auto* plate = new ViewHighlight(place);
    plate->setObjectName(HighlightName(view));
    plate->lower();
    return plate;
}

} // namespace

void TfrmMain::f_HighlightView(int view, qreal opacity) {
    for (int other = 1; other <= 6; ++other) {
        if (auto* plate = findChild<QWidget*>(HighlightName(other)))
            SetWidgetOpacity(plate, other == view ? opacity : 0.0);
    }
}

void TfrmMain::f_BuildLeftPanel() {
    // View 1 may show as a board; its widgets wait hidden in the list's place.
    f_BuildBoard();
    // The links live in the program's registry; without it the column stays empty.
    if (!LinkRegistry)
        return;
    f_FreeLeftPanel();
    LinkRegistry->SetImgs_ImgLink(LeftPanelImages());
    const auto globals = ViewLinkGlobals();
    for (int view = 1; view <= 6; ++view) {
        auto* place = findChild<QWidget*>(QStringLiteral("loFilter%1").arg(view));
        if (!place)
            continue;
        HighlightOf(place, view);
        const int first = FirstSlotOfView(view);
        auto* link = new TQVL_ImgLink(*LinkRegistry, first + 1, first + 2, first + 3, first,
                                      [this](QObject* sender) { f_LeftPanelClick(sender); });
        link->SetTagAndGroup(view, kViewLinkGroup);
        link->InsertIn(place);
        if (Glyph* image = link->Image()) {
            image->setObjectName(QStringLiteral("ViewLink%1").arg(view));
            image->setCursor(Qt::PointingHandCursor);
        }
        *globals[std::size_t(view - 1)] = link;
    }
    const int current = int(ViewOf(CurrentFilter));
    if (TQVL_ImgLink* active = *globals[std::size_t(current - 1)])
        active->SetActive(true);
    f_HighlightView(current, kHighlightAtStart);
}

void TfrmMain::f_GiveToolLinksImages() {
    // Pictures of the blue set, one for each tool place; the place itself takes the click.
    static constexpr struct {
        const char* place;
        int image;
    } kTools[] = {{"loSettings", 27}, {"loReport", 44}, {"loCharts", 28}, {"loSvod", 0}, {"loMemo", 26}};
    constexpr int kToolSide = 22;
    constexpr double kToolResting = 0.7;
    for (const auto& tool : kTools) {
        auto* place = findChild<QWidget*>(QLatin1StringView(tool.place));
        if (!place)
            continue;
        const QString name = QLatin1StringView(tool.place) + QStringLiteral("Image");
        auto* image = place->findChild<Glyph*>(name, Qt::FindDirectChildrenOnly);
        if (!image) {
            image = new Glyph(place);
            image->setObjectName(name);
            image->setGeometry((place->width() - kToolSide) / 2, (place->height() - kToolSide) / 2, kToolSide,
                               kToolSide);
            image->SetImageIndex(tool.image);
            image->SetOpacity(kToolResting);
            FadeOnHover(image, kToolResting);
            place->setCursor(Qt::PointingHandCursor);
        }
        image->SetImages(ilBlue18);
    }
}

void TfrmMain::f_FreeLeftPanel() {
    for (TQVL_ImgLink** global : ViewLinkGlobals()) {
        if (*global)
            (*global)->RemoveAndFree();
        *global = nullptr;
    }
}

void TfrmMain::f_LeftPanelClick(QObject* sender) {
    auto* link = qobject_cast<TQVL_ImgLink*>(sender);
    if (!link)
        return;
    link->SetActive(true);
    TZB_Filter* filter = FilterOfView(link->Tag());
    if (!filter || filter == CurrentFilter)
        return;
    // The editor and the several-tasks panel are about rows that are going; the completed view
    // closes the editor itself.
    const TShowPanel shown = f_CurrentPanel();
    if (filter != FilterCompleted && (shown == spEditTask || shown == spMultiTasks))
        f_HidePanel(nullptr);
    CurrentFilter = filter;
    f_HighlightView(link->Tag(), kHighlightOn);
    if (filter != FilterCompleted) {
        pnlNewTask->show();
        f_BuildFilter();
        return;
    }
    f_EnterCompletedView();
}

// ---- the completed view ----

void TfrmMain::f_EnterCompletedView() {
    // Entered anew for every period chosen: the rebuild leaves nothing selected.
    if (f_CurrentPanel() == spEditTask)
        f_HidePanel(nullptr);
    lbSearchItem->ResetPage();
    CurrentFilter = FilterCompleted;
    pnlNewTask->hide();
    f_SetCompletedPeriod();
    f_BuildFilter();
    if (lbSearchItem->isHidden())
        acSearchExecute();
}

void TfrmMain::f_SetCompletedPeriod() {
    if (!TaskStore || !FilterCompleted)
        return;
    const CompletedPeriod period = CurrentCompletedPeriod(lbSearchItem->PeriodChoice(), *TaskStore);
    FilterCompleted->DT_CompletedBegin = period.begin;
    FilterCompleted->DT_CompletedEnd = period.end;
    lbSearchItem->ShowPeriod(period);
}

int TfrmMain::CompletedPage() const {
    return lbSearchItem->Page();
}

// ---- what the search bar asks for ----

TaskSearch& TfrmMain::Search() {
    return lbSearchItem->Search();
}

bool TfrmMain::CompletedViewShown() const {
    return ViewOf(CurrentFilter) == TaskView::Completed;
}

void TfrmMain::SearchChanged() {
    f_BuildFilter();
}

void TfrmMain::PeriodChosen() {
    f_EnterCompletedView();
}

void TfrmMain::PageChosen() {
    f_BuildFilter();
    lstBoxTasks->scrollToTop();
}

void TfrmMain::FocusListRequested() {
    // The board keeps its own columns; the list is where the first row can take the focus.
    if (f_BoardInUse())
        return;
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
}
