/*
 * Opens the group editor, either for adding a group when Sender is null or for editing Sender. It
 * first clears both result texts and the OK flag, so no answer from an earlier dialog carries
 * over. The page is then opened with a GroupPageOpening built from the group and the global random
 * generator, together with the Kanban setting.
 */
#include "ui/forms/FrmForms.h"

#include "core/settings/AppGlobals.h"
#include "lang/LangTexts.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/pages/GroupPage.h"

#include <QLineEdit>
#include <QRandomGenerator>

#include <memory>

namespace {

constexpr int kGroupImage = 51;

} // namespace

GroupPage* TfrmForms::GroupEditPage() {
    return BuiltOnce(groupPage_, QStringLiteral("lyGroupEdit"), *this);
}

void TfrmForms::dlg_GroupEdit(TZB_Group* Sender, bool GroupSelected) {
    HideAllDialogs();
    DialogResultText.clear();
    DialogResultText2.clear();
    DialogGroupSelected = GroupSelected;
    DialogResultOK = false;
    // A null Sender means adding: the result object is left empty and the first button reads Add
    // instead of Apply.
    DialogResultObject = Sender ? DialogObject(Sender) : DialogObject();
    DialogKind = DialogKinds::Group;
    dlg_SetTitle(lng_Group_frmTitle, kGroupImage);
    SetButtons(Sender ? lib_lng_btn_Apply : lib_lng_btn_Add, lib_lng_btn_Cancel);
    GroupPage* page = GroupEditPage();
    page->Open(GroupPageOpening(Sender, *QRandomGenerator::global()), st_Kanban);
    ShowPage(page, page->edGroupEditTitle);
    // The page is shown first, and then the title is selected, so typing replaces it.
    page->edGroupEditTitle->selectAll();
}
