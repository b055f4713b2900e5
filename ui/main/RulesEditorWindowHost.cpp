/*
 * Implements the host the rules editor calls to open its dialog pages and report changes. Choice
 * boxes are filled from the Trello client and its choices cache, and the work is handed to the
 * main window or the shared dialog form. Every page needs frmForms; without it, the request is
 * logged and dropped. Each combo item carries a TZB_SimpleUID, whose UID is matched later to
 * preselect the current value.
 */
#include "ui/main/RulesEditorWindowHost.h"

#include "core/log/Log.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/tasks/Group.h"
#include "core/trello/TrelloChoiceSource.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"
#include "online/TrelloClient.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/FrmMain.h"
#include "ui/pages/ChoicePageControls.h"
#include "ui/panels/RulesEditorPanel.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace {

constexpr int kGroupImage = 51;
constexpr int kTextLength = 100;

// The boards chosen for synchronisation, less `excluded`, into `box`.
void FillSyncBoards(QComboBox* box, const QStringList& excluded) {
    // Updates are suspended while the box is refilled, so it repaints once. Only boards marked for
    // sync that are not in `excluded` are added, with no image (-1).
    box->setUpdatesEnabled(false);
    TfrmForms::f_ClearCombo(box);
    if (TrelloClient)
        for (const TTrelloBoard& board : TrelloClient->BoardsList())
            if (board.ActiveSync && !excluded.contains(board.ID))
                ChoicePageControls::AddItem(box, board.Title, -1,
                                            TZB_SimpleUID::CreateFast(board.ID, board.Title));
    box->setUpdatesEnabled(true);
}

void ChooseByUID(QComboBox* box, const QString& uid) {
    // The loop does not stop at a match, so with duplicate UIDs the last one wins. No match leaves
    // the current index as it was, and a null box is tolerated.
    for (int i = 0; box && i < box->count(); ++i)
        if (box->itemData(i).value<TZB_SimpleUID>().UID == uid)
            box->setCurrentIndex(i);
}

// The board whose lists (or labels) hold `id`; empty when none does.
QString BoardHolding(const QString& id, bool list) {
    if (!TrelloClient || !TrelloChoices || id.isEmpty())
        return {};
    // Boards are searched in the client's order, and the first board holding the id wins. The flag
    // picks lists or labels.
    for (const TTrelloBoard& board : TrelloClient->BoardsList()) {
        if (list) {
            for (const TrelloListRecord& held : TrelloChoices->BoardLists(board.ID))
                if (held.id == id)
                    return board.ID;
        } else {
            for (const TrelloLabelRecord& held : TrelloChoices->BoardLabels(board.ID))
                if (held.id == id)
                    return board.ID;
        }
    }
    return {};
}

bool PagesReady(const char* what) {
    if (frmForms)
        return true;
    // A missing form is reported in the log, naming the page asked for.
    LogIt(u"No dialog pages for the rules editor's "_s + QLatin1StringView(what));
    return false;
}

} // namespace

bool RulesEditorWindowHost::TrelloSignedIn() const {
    return TrelloClient && TrelloClient->Connected();
}

void RulesEditorWindowHost::RulesChanged() {
    // The rules are queued for saving before the panel refills. If there is no panel, only the
    // save happens.
    QueueSettingsSave(ssRules);
    if (RulesEditorPanel* panel = window_.f_RulesEditorPanel())
        panel->Refill();
}

void RulesEditorWindowHost::OpenChooser(bool isClient, const QString& current, const QStringList& excluded) {
    window_.f_CatCli(isClient, current, excluded);
}

void RulesEditorWindowHost::OpenGroupPage(const QList<TZB_Group*>& groups) {
    if (!PagesReady("group page"))
        return;
    QComboBox* box = frmForms->ChoiceBox();
    box->setUpdatesEnabled(false);
    TfrmForms::f_ClearCombo(box);
    for (TZB_Group* group : groups) {
        // A group with an empty title shows the default name, but its UID item keeps the empty
        // title.
        const QString title = group->fTitle.isEmpty() ? lng_Group_DefaultGroup : group->fTitle;
        ChoicePageControls::AddItem(box, title, kGroupImage,
                                    TZB_SimpleUID::CreateFast(group->fUID, group->fTitle));
    }
    box->setUpdatesEnabled(true);
    frmForms->dlg_SetComboBox(lng_frmRules_addRlsMoveToGroup, lng_frmRules_txtGroupMoveGroup);
    // The first group is preselected when there is any.
    if (box->count() > 0)
        box->setCurrentIndex(0);
}

void RulesEditorWindowHost::OpenTextPage(const QString& current, const QStringList& refused) {
    if (!PagesReady("text page"))
        return;
    // The refused values go into the shared DialogExcludeList before the page opens.
    DialogExcludeList = refused;
    frmForms->dlg_SetText(lng_frmDlg_TitleSetText, lng_frmDlg_lblTextValue, current, kTextLength);
}

void RulesEditorWindowHost::OpenBoardPage(const QString& current, const QStringList& excluded) {
    if (!PagesReady("board page"))
        return;
    QComboBox* box = frmForms->ChoiceBox();
    FillSyncBoards(box, excluded);
    frmForms->dlg_SetComboBox(lng_frmRules_TitleTrelloInBoard, lng_frmRules_lblTrelloInBoard);
    ChooseByUID(box, current);
    // The board list must not change under the page.
    if (TrelloChoices)
        TrelloChoices->SetBlockTimer(true);
}

void RulesEditorWindowHost::OpenBoardItemPage(const QString& current, const QStringList& excluded) {
    if (!PagesReady("board page"))
        return;
    // The global DialogKind decides between lists and labels. The board box takes every synced
    // board, and the exclusions go to DialogExcludeList.
    const bool list = DialogKind == DialogKinds::TrelloListTrigger;
    DialogExcludeList = excluded;
    FillSyncBoards(frmForms->BoardBox(), {});
    frmForms->dlg_SetTwoComboBox(list ? lng_frmRules_TitleTrelloInList : lng_frmRules_TitleTrelloInLabel,
                                 lng_frmRules_lblTrelloInBoard,
                                 list ? lng_frmRules_lblTrelloLists : lng_frmRules_lblTrelloLabels);
    // The board holding the current item is chosen first, then the item itself. An unknown item
    // leaves both boxes as they were.
    ChooseByUID(frmForms->BoardBox(), BoardHolding(current, list));
    ChooseByUID(frmForms->BoardItemBox(), current);
}

void RulesEditorWindowHost::AskRemoveRule(const QString& caption) {
    window_.f_AskQuestion(DialogKinds::RemoveRule, lng_frmDlg_RemoveTitle,
                          FormatText(lng_frmDlg_RemoveRule, {caption}), false, false);
}

void RulesEditorWindowHost::TellRulesFull(qsizetype most) {
    // If there is no dialog form, the warning goes to the log instead.
    const QString text = FormatText(lng_frmRules_TooManyRules, {QString::number(most)});
    if (frmForms)
        frmForms->dlg_Ok(lib_lng_Dlg_Title_Warning, text);
    else
        LogIt(text);
}
