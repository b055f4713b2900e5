/*
 * Builds the group editor page and opens it for a new or an existing group.
 */
#include "ui/FrmForms.h"

#include "core/AppGlobals.h"
#include "lang/LangTexts.h"
#include "ui/logic/DialogState.h"
#include "ui/pages/ColorLabelNamesPage.h"
#include "ui/pages/GroupPage.h"

#include <QLineEdit>
#include <QRandomGenerator>

#include <memory>

namespace {

constexpr int kGroupImage = 51;

} // namespace

void TfrmForms::BuildGroupPage() {
    auto group = std::make_unique<GroupPage>(*this, Page(QStringLiteral("lyGroupEdit")));
    groupPage_ = group.get();
    RegisterPage(std::move(group));
}

// Needs both the group page and the colour-label names page to exist; BuildLabelPages creates the
// names page.
void TfrmForms::SetGroupAndLabelPageImages(const ImageList& ilBlue18) {
    groupPage_->SetImages(ilBlue18);
    colorLabelNamesPage_->SetImages(ilBlue18);
}

void TfrmForms::dlg_GroupEdit(TZB_Group* Sender, bool GroupSelected) {
    HideAllDialogs();
    DialogResultText.clear();
    DialogResultText2.clear();
    DialogGroupSelected = GroupSelected;
    DialogResultOK = false;
    // A null Sender leaves an empty DialogObject and uses the Add caption for a new group.
    // Otherwise the group is wrapped and the caption is Apply.
    DialogResultObject = Sender ? DialogObject(Sender) : DialogObject();
    DialogKind = DialogKinds::Group;
    dlg_SetTitle(lng_Group_frmTitle, kGroupImage);
    SetButtons(Sender ? lib_lng_btn_Apply : lib_lng_btn_Add, lib_lng_btn_Cancel);
    // GroupPageOpening receives the group and the global random generator.
    groupPage_->Open(GroupPageOpening(Sender, *QRandomGenerator::global()), st_Kanban);
    ShowPage(groupPage_, groupPage_->edGroupEditTitle);
    // The title is selected after ShowPage, so typing replaces it.
    groupPage_->edGroupEditTitle->selectAll();
}
