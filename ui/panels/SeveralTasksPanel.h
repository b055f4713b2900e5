#pragma once

#include "ui/logic/SidePanelRouting.h"
#include "ui/panels/SidePanel.h"

class QLabel;

// The panel for several selected tasks. For now it holds its first block only: how many tasks are
// selected, their total time and how many of them are completed.
class SeveralTasksPanel : public SidePanel {
    Q_OBJECT
public:
    explicit SeveralTasksPanel(QWidget* parent);

    void ApplyLanguage() override;
    // The counters for the selection as it stands.
    void ShowCounts(const SeveralTasksCounts& counts);

    QLabel* f_pnl_MLT_Count = nullptr;
    QLabel* f_pnl_MLT_Time = nullptr;
    QLabel* f_pnl_MLT_Completed = nullptr;

protected:
    void BuildBlocks() override;

private:
    SeveralTasksCounts counts_;
};
