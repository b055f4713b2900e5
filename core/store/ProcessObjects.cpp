/*
 * Builds and tears down the process-wide model objects: six filter views, the task store, the
 * default group, the label pack, the scheduler with its due-time crones, and the rules engine. The
 * anonymous-namespace unique_ptrs own them, and the globals only point at them.
 * CreateProcessObjects first destroys any earlier set, then builds the views before the store so
 * CurrentFilter can start on FilterActive. DestroyProcessObjects frees in the reverse order and
 * nulls a global only while it still points at the owned object.
 */
#include "core/store/ProcessObjects.h"

#include "core/rules/RulesEngine.h"
#include "core/schedule/Crone.h"
#include "core/schedule/TaskDueCrone.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Group.h"
#include "core/tasks/TaskFilter.h"
#include "core/text/UniqueId.h"

#include <QString>

#include <memory>

TZB_Filter* FilterActive = nullptr;
TZB_Filter* FilterImportant = nullptr;
TZB_Filter* FilterPlanWeek = nullptr;
TZB_Filter* FilterPlanMonth = nullptr;
TZB_Filter* FilterTrello = nullptr;
TZB_Filter* FilterCompleted = nullptr;
TZB_Filter* CurrentFilter = nullptr;
TZB_Group* DefaultGroup = nullptr;

namespace {

struct OwnedViews {
    std::unique_ptr<TZB_Filter> active;
    std::unique_ptr<TZB_Filter> important;
    std::unique_ptr<TZB_Filter> planWeek;
    std::unique_ptr<TZB_Filter> planMonth;
    std::unique_ptr<TZB_Filter> trello;
    std::unique_ptr<TZB_Filter> completed;
};

// Owned here; the globals only point at them. A global pointed elsewhere (a test's own store)
// is left to its owner.
OwnedViews views;
std::unique_ptr<TZB_Main> ownedStore;
std::unique_ptr<TQVL_Crone> ownedCrone;
std::unique_ptr<TQVL_Rules> ownedRules;

// Assigning to the slot frees any view it held before, so a repeated CreateViews leaves no leak;
// the raw pointer is what the global keeps.
TZB_Filter* NewView(std::unique_ptr<TZB_Filter>& owner) {
    owner = std::make_unique<TZB_Filter>();
    return owner.get();
}

void CreateViews() {
    FilterActive = NewView(views.active);
    FilterActive->OnlyActive = true;

    FilterImportant = NewView(views.important);
    FilterImportant->OnlyActive = true;
    FilterImportant->OnlyImportant = true;

    FilterPlanWeek = NewView(views.planWeek);
    FilterPlanWeek->OnlyActive = true;
    FilterPlanWeek->OnlyPlanToPeriod = true;

    // Gets the same flags as the week view; nothing in this function tells the two apart.
    FilterPlanMonth = NewView(views.planMonth);
    FilterPlanMonth->OnlyActive = true;
    FilterPlanMonth->OnlyPlanToPeriod = true;

    FilterTrello = NewView(views.trello);
    FilterTrello->OnlyActive = true;
    FilterTrello->OnlyTrello = true;

    FilterCompleted = NewView(views.completed);
    FilterCompleted->OnlyCompleted = true;
}

void FreeViews() {
    // Globals are nulled before the views are freed, so none points at a freed filter.
    CurrentFilter = nullptr;
    FilterActive = FilterImportant = FilterPlanWeek = FilterPlanMonth = FilterTrello = FilterCompleted =
        nullptr;
    views = OwnedViews();
}

} // namespace

void CreateProcessObjects() {
    DestroyProcessObjects();

    AppStarting = true;
    HiddenToTray = false;
    CreateViews();
    DBCreateFailed = false;
    DBOpenFailed = false;
    ownedStore = std::make_unique<TZB_Main>();
    TaskStore = ownedStore.get();
    CurrentFilter = FilterActive;
    AppClosing = false;
    NoSaveOnClose = false;
    RestartOnClose = false;
    st_AppBetaCheck = false;
    st_CreateNewTasks = false;
    st_ntf_OnStart = true;
    st_ntf_OnStop = true;
    st_ntf_OnTimeToComplete = true;
    st_LastUpdateCheck = DateTime();
    CreateLabelPack();
    // Made only after TaskStore points at the new store, which it is handed.
    DefaultGroup =
        TZB_Group::CreateFast(FixedIdGroup.toString(), QString(), QStringLiteral("blue"), false, TaskStore);
    st_Kanban = false;

    ownedCrone = std::make_unique<TQVL_Crone>();
    Crone = ownedCrone.get();
    // Comes after Crone points at the new scheduler.
    InstallTaskDueCrones();

    ownedRules = std::make_unique<TQVL_Rules>();
    RulesEngine = ownedRules.get();
}

void DestroyProcessObjects() {
    if (RulesEngine == ownedRules.get())
        RulesEngine = nullptr;
    ownedRules.reset();
    // Runs while the scheduler still exists, before ownedCrone is reset.
    UninstallTaskDueCrones();
    if (Crone == ownedCrone.get())
        Crone = nullptr;
    ownedCrone.reset();
    DefaultGroup = nullptr; // the store owns it
    FreeLabelPack();
    // A store set by a test stays in TaskStore.
    if (TaskStore == ownedStore.get())
        TaskStore = nullptr;
    ownedStore.reset();
    FreeViews();
}
