#pragma once

#include "ui/logic/panels/SeveralTasksOps.h"
#include "ui/logic/panels/SidePanelRouting.h"
#include "ui/logic/panels/TaskEditorMenus.h"
#include "ui/panels/SidePanel.h"
#include "ui/panels/TaskEditorPopups.h"

#include <optional>

class QAction;
class QLabel;
class QMenu;

// The four entries of the panel's two small popups.
enum class SeveralTasksEntry { Complete, Reopen, Important, NotImportant };

// The panel for several selected tasks: how many are selected, their total time and how many are
// completed, and the rows that act on all of them. The rows report their tags (linkClicked) and
// the popups their entries; the window decides what acts on which tasks.
class SeveralTasksPanel : public SidePanel {
    Q_OBJECT
public:
    // The rows' link tags.
    enum Tag {
        TagDelete = 1,
        TagClient = 2,
        TagCategory = 3,
        TagLabels = 4,
        TagMerge = 5,
        TagStatus = 6,
        TagImportant = 7,
        TagMove = 8,
        TagReport = 9,
        TagTrello = 10,
        TagPlan = 11,
        TagLimit = 12,
    };

    explicit SeveralTasksPanel(QWidget* parent);

    void ApplyLanguage() override;
    // The counters for the selection as it stands.
    void ShowCounts(const SeveralTasksCounts& counts);
    // "Create tasks in Trello" works only while the Trello client is signed in; merging and moving
    // only in the view that shows the groups.
    void SetTrelloEnabled(bool enabled);
    void SetGroupRowsEnabled(bool enabled);

    // Opens the popup of a row's tag (status, importance, plan, limit) under its row, or closes
    // it when it is open. The plan and limit menus open with nothing ticked or marked.
    void TogglePopup(int tag);
    void ClosePopups();

    QLabel* f_pnl_MLT_Count = nullptr;
    QLabel* f_pnl_MLT_Time = nullptr;
    QLabel* f_pnl_MLT_Completed = nullptr;
    QMenu* ppMLT_Important = nullptr;
    QMenu* ppMLT_Complete = nullptr;
    QMenu* LimitMenu() const { return menus_.limit; }
    QMenu* PlanMenu() const { return menus_.plan; }

signals:
    void entryClicked(SeveralTasksEntry entry);
    // A limit button (minutes; 0 "No limit set") or a plan button (none: "No deadline set").
    void limitChosen(int minutes);
    void planChosen(std::optional<PlanButton> button);
    // "Your limit value" or "Your planned date": the page for that field.
    void pageAsked(SeveralTasksField field);

protected:
    void BuildBlocks() override;

private:
    SidePanelRow Row(int tag) const;
    void SetRowEnabled(int tag, bool enabled);
    void ClearMenuMarks();

    SeveralTasksCounts counts_;
    QList<SidePanelRow> rows_;
    TaskEditorPopups menus_;
    QAction* important_ = nullptr;
    QAction* notImportant_ = nullptr;
    QAction* complete_ = nullptr;
    QAction* reopen_ = nullptr;
};
