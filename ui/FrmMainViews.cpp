/*
 * Builds the left column of six view links and switches the task list when one is clicked. Each
 * link is kept in a global ViewLink1 to ViewLink6, reached in order through ViewLinkGlobals, and
 * tagged with its view number, which FilterOfView maps to a filter. LeftPanelImages paints four
 * images per view into the slots that FirstSlotOfView gives, and each link uses the same slots.
 * Building frees the old links first, and the link of the current filter's view starts active.
 */
#include "ui/FrmMain.h"

#include "core/ProcessObjects.h"
#include "core/TaskFilter.h"
#include "ui/Controls.h"
#include "ui/PaintedIcons.h"
#include "ui/logic/TaskListBuilder.h"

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

// Returns pointers to the globals, so callers can read and replace the link of view v at index
// v-1.
std::array<TQVL_ImgLink**, 6> ViewLinkGlobals() {
    return {&ViewLink1, &ViewLink2, &ViewLink3, &ViewLink4, &ViewLink5, &ViewLink6};
}

// Numbers outside 1 to 6 give null, which the click handler ignores.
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
    // For example, view 1 starts at slot 0, view 5 at 16 and view 6 at 24, which skips slots 20 to
    // 23.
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

} // namespace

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
        // A missing placeholder skips that view, and its global stays null after f_FreeLeftPanel.
        if (!place)
            continue;
        const int first = FirstSlotOfView(view);
        // The slots are passed as normal, active, pressed and then pointer-over, so view 2 gets 5,
        // 6, 7 and 4.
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
    // ViewOf gives the view number of the current filter, and that view's link starts active when
    // it was built.
    const int current = int(ViewOf(CurrentFilter));
    if (TQVL_ImgLink* active = *globals[std::size_t(current - 1)])
        active->SetActive(true);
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
    // The link becomes active before the filter check, so clicking the current view again still
    // marks it.
    link->SetActive(true);
    TZB_Filter* filter = FilterOfView(link->Tag());
    if (!filter || filter == CurrentFilter)
        return;
    CurrentFilter = filter;
    // Any view except the completed one shows the new-task panel and rebuilds the list. The
    // completed view goes through f_EnterCompletedView.
    if (filter != FilterCompleted) {
        pnlNewTask->show();
        f_BuildFilter();
        return;
    }
    f_EnterCompletedView();
}
