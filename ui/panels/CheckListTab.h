#pragma once

#include "ui/logic/panels/CheckListTabLogic.h"
#include "ui/panels/SidePanel.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

class CheckListModel;
class CheckListRowDelegate;
class CheckListTabHost;
class CheckListView;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class TZB_CheckList;

// The "Checklists" tab of the task editor: the check lists of the task it is shown for, with
// their items, the "Add element" and "New checklist" rows, one in-place edit, ticks, removal
// (a list after a question), hide-ticked and move modes, and reordering by dragging a row's
// handle onto another row's. The decisions are CheckListTabLogic's; this only shows and forwards.
class CheckListTab : public SidePanel {
    Q_OBJECT
public:
    CheckListTab(CheckListTabHost& host, QWidget* parent);

    void ApplyLanguage() override;
    // Builds the tab again for the task it shows (the end of every refill of the editor). An
    // edit under way keeps its row and its text.
    void Refresh();
    // The Trello client's answer for a task's card (see CheckListTabLogic::UpdateFromTrello).
    void UpdateFromTrello(const QString& taskUid,
                          std::optional<std::vector<std::unique_ptr<TZB_CheckList>>> lists, bool setIt);

    // The dragged row as a drag carries it, and back (-1 for data that is not a row of this tab).
    QMimeData* MimeForRow(int row) const;
    int RowOfMime(const QMimeData* mime) const;

    CheckListView* List() const { return lstBoxCheckLists; }
    CheckListModel* Model() const { return model_; }
    QLineEdit* Edit() const { return edCheckListEdit; }
    QMenu* Menu() const { return ppCheckListMain; }
    QWidget* RemovePopup() const { return ppCheckListRemove; }
    const CheckListTabLogic& Logic() const { return logic_; }

    // The menu's entries, as the right click or a test opens it.
    void ShowMenuFor(int row, const QPoint& globalPos);
    void lblChkLstEditClick(QAction* entry);
    // The remove glyph of a row (the menu's "Delete" too).
    void f_ChkLstRemoveClick(int row);
    void btnCheckListRemoveClick();
    void btnCheckListCancelClick();

protected:
    void BuildBlocks() override;
    void ShowTask(TZB_Task* task) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Sync();
    void StartEdit(int row);
    void EndEdit(bool enter);
    void PlaceEdit();
    // Hides the edit without its focus-out ending an edit.
    void HideEdit();
    void Apply(const CheckListStep& step);
    void SelectRow(int row);
    int SelectedRow() const;
    bool ViewportEvent(QEvent* event);
    bool ListKey(QKeyEvent* event);
    void StartDrag(int row);
    void Drop(QDropEvent* event);
    void UpdateHover(const QPoint& pos);

    CheckListTabLogic logic_;
    CheckListView* lstBoxCheckLists = nullptr;
    CheckListModel* model_ = nullptr;
    CheckListRowDelegate* delegate_ = nullptr;
    QLineEdit* edCheckListEdit = nullptr;
    QMenu* ppCheckListMain = nullptr;
    QAction* glyChkLstEdit = nullptr;
    QAction* glyChkLstRemove = nullptr;
    QAction* lbChkLstMoveMode = nullptr;
    QAction* lbChkLstFullList = nullptr;
    QAction* lbChkLstTrelloSync = nullptr;
    QWidget* ppCheckListRemove = nullptr;
    QLabel* lblCheckListRemove = nullptr;
    QPushButton* btnCheckListRemove = nullptr;
    QPushButton* btnCheckListCancel = nullptr;
    TZB_CheckList* listToRemove_ = nullptr; // only compared: it may go while the question is open
    bool endingEdit_ = false;
};
