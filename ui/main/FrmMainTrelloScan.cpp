// After every Trello scan (and sign-out) the client's mirror is applied to the tasks.
#include "ui/main/FrmMain.h"

#include "core/rules/RulesEngine.h"
#include "core/rules/RulesTrelloMirror.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/Settings.h"
#include "core/store/TaskStore.h"
#include "online/TrelloClient.h"
#include "online/TrelloRulesMirror.h"
#include "ui/forms/FrmWizard.h"
#include "ui/logic/rules/TaskRulesApply.h"
#include "ui/logic/trello/TrelloScanApply.h"
#include "ui/panels/RulesEditorPanel.h"

namespace {

class MainTrelloScanHost final : public TrelloScanHost {
public:
    explicit MainTrelloScanHost(TfrmMain& window) : w_(window) {}

    void LinkedTaskChanged(TZB_Task& task) override { w_.f_TaskModified(&task); }
    void TasksCreated(const QList<TZB_Task*>& /*tasks*/) override {
        // One build shows each new task where the view and the search let it through, once no
        // page or menu waits for an answer about the selection it empties.
        w_.f_RebuildWhenFree();
    }
    void MainListChanged() override {
        if (Settings)
            Settings->AddTask(ssMainList);
    }

private:
    TfrmMain& w_;
};

} // namespace

void TfrmMain::f_SyncRulesMirror() {
    if (!RulesEngine)
        return;
    // A mirror someone else set (a test's, say) stays.
    const bool ours =
        RulesEngine->TrelloMirror() == nullptr || RulesEngine->TrelloMirror() == rulesMirror_.get();
    if (ours)
        RulesEngine->SetTrelloMirror(nullptr);
    if (trelloClient_ && trelloClient_->Connected())
        rulesMirror_ = std::make_unique<TrelloClientRulesMirror>(*trelloClient_);
    else
        rulesMirror_.reset();
    if (ours)
        RulesEngine->SetTrelloMirror(rulesMirror_.get());
}

void TfrmMain::f_NTUpdateTrello() {
    f_SyncRulesMirror();
    if (!trelloClient_ || !TaskStore || !rulesHost_ || !trelloClient_->Connected())
        return;
    // While the wizard connects, the user has not chosen the boards yet: the wizard takes the
    // scan's end (through the job's outcome) and nothing is applied to the tasks.
    if (frmWizard && frmWizard->IsOpen())
        return;
    MainTrelloScanHost host(*this);
    ApplyTrelloMirror(*TaskStore, MirrorViewOf(*trelloClient_), st_CreateNewTasks, Rules(), *rulesHost_,
                      host); // Trello triggers name boards, lists and labels: their titles may have changed.
    if (RulesEditorPanel* rules = f_RulesEditorPanel(); rules && f_CurrentPanel() == spRulesEditor)
        rules->f_RefreshRulesRows();
}
