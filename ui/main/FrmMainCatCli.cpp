// The window's side of the client and category chooser: opening it for each caller and carrying
// out what it chose.
#include "ui/main/FrmMain.h"

#include "core/tasks/Task.h"
#include "lang/LangTexts.h"
#include "ui/forms/FrmCatCli.h"
#include "ui/forms/FrmForms.h"
#include "ui/list/TaskListModel.h"
#include "ui/logic/pages/CatCliChoice.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/TwoEditPage.h"
#include "ui/panels/TaskEditorPanel.h"
#include "ui/search/SearchBar.h"

using namespace Qt::StringLiterals;

namespace {

// The image number given to the two-edit box when it is reopened for a client change; the next one
// is for a category change.
constexpr int kClientImage = 18;
constexpr int kCategoryImage = 17;
constexpr int kFirstCategoryReturn = 4; // return modes 4 and 5 belong to the category page

} // namespace

// Records the chooser's kind and fixes which tasks will receive the choice before the chooser
// opens, with nothing excluded from its list.
void TfrmMain::f_OpenCatCli(int kind, TZB_Task* preselectFor) {
    DialogKind = kind;
    // The task's own chooser gives its choice to that task alone, the several-tasks panel's to
    // the tasks selected now.
    if (kind == DialogKinds::SelectedTasksClient || kind == DialogKinds::SelectedTasksCategory)
        f_SetPageTasks(f_GetSelectedTasks());
    else
        f_SetPageTasks(preselectFor ? QList<TZB_Task*>{preselectFor} : QList<TZB_Task*>());
    // Picks which of the preselected task's fields, client or category, is shown as the current
    // value.
    const bool isClient = ChooserKindIsClient(kind);
    QString current;
    if (preselectFor)
        current = isClient ? preselectFor->fClient : preselectFor->fCategory;
    f_CatCli(isClient, current, {});
}

void TfrmMain::f_CatCli(bool isClient, const QString& current, const QStringList& excluded) {
    if (!frmCatCli)
        return;
    // Hides the report and two-edit pages so the chooser is the only page shown over the dimmed
    // layer.
    if (lyRealDialog)
        for (const QString& name : {u"lyReport"_s, u"lyTwoEditBox"_s})
            if (QWidget* page = lyRealDialog->findChild<QWidget*>(name))
                page->hide();
    frmCatCli->SetRules(&Rules());
    frmCatCli->ShowIt(isClient, current, excluded);
    if (lyDialogBlack)
        lyDialogBlack->show();
    frmCatCli->List()->setFocus();
}

void TfrmMain::f_SetTasksCatCli(bool isClient, const QString& uid) {
    // Only tasks whose value actually changed are redrawn in the list. The editor panel is
    // refreshed only when at least one changed.
    const QList<TZB_Task*> changed = ApplyClientOrCategory(f_PageTasks(), isClient, uid);
    for (TZB_Task* task : changed)
        taskListModel_->RefreshTask(task);
    if (TaskEditorPanel* editor = f_TaskEditor(); editor && !changed.isEmpty())
        editor->UpdateFromTask();
}

void TfrmMain::ChooseClientOrCategory(bool category, const QString& current) {
    // The flag is inverted here because the chooser takes isClient: a category search passes
    // false.
    DialogKind = category ? DialogKinds::SearchCategory : DialogKinds::SearchClient;
    f_CatCli(!category, current, {});
}

void TfrmMain::f_WireChooserCallers() {
    if (!frmForms)
        return;
    // The mass replace page opens the same chooser, passing along its own current value and
    // excluded entries.
    frmForms->SetMassReplaceChooserOpener([this](const MassReplaceChoice::ChooserRequest& request) {
        f_CatCli(request.isClient, request.current, request.excluded);
    });
}

void TfrmMain::f_ReturnToMassReplace(int returnMode, const QString& uid) {
    if (!frmForms || !frmForms->twoEditPage())
        return;
    frmForms->twoEditPage()->Choice().StoreChosen(returnMode, uid);
    // Modes 4 and above go to the category side; mode 2, say, is treated as a client choice.
    const bool category = returnMode >= kFirstCategoryReturn;
    DialogKind = category ? DialogKinds::MassReplaceCategory : DialogKinds::MassReplaceClient;
    // Reopens the two-edit box with the title, empty-value text and image that match the side just
    // chosen.
    frmForms->dlg_SetTwoEditBox(category ? lng_frmMain_MassCategoryChange : lng_frmMain_MassClientChange,
                                QString(), QString(),
                                category ? lng_frmDlg_CategoryNoValue : lng_frmDlg_ClientNoValue,
                                category ? kCategoryImage : kClientImage, true);
}
