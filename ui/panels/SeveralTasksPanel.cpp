#include "ui/panels/SeveralTasksPanel.h"

#include "core/TaskStore.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"

#include <QLabel>

namespace {

// Pictures of ilBlue18 beside the counters.
constexpr int kCountIcon = 66;
constexpr int kTimeIcon = 19;
constexpr int kCompletedIcon = 20;

} // namespace

SeveralTasksPanel::SeveralTasksPanel(QWidget* parent) : SidePanel(parent) {}

void SeveralTasksPanel::BuildBlocks() {
    QWidget* counters = AddBlock(3);
    f_pnl_MLT_Count = AddRow(counters, 0, kCountIcon, kNoLinkTag).caption;
    f_pnl_MLT_Time = AddRow(counters, 1, kTimeIcon, kNoLinkTag).caption;
    f_pnl_MLT_Completed = AddRow(counters, 2, kCompletedIcon, kNoLinkTag).caption;
    f_pnl_MLT_Count->setObjectName(QStringLiteral("f_pnl_MLT_Count"));
    f_pnl_MLT_Time->setObjectName(QStringLiteral("f_pnl_MLT_Time"));
    f_pnl_MLT_Completed->setObjectName(QStringLiteral("f_pnl_MLT_Completed"));
}

void SeveralTasksPanel::ApplyLanguage() {
    ShowCounts(counts_);
}

void SeveralTasksPanel::ShowCounts(const SeveralTasksCounts& counts) {
    counts_ = counts;
    if (!f_pnl_MLT_Count)
        return;
    f_pnl_MLT_Count->setText(FormatText(lng_frmMain_MLT_Count, {counts.count}));
    f_pnl_MLT_Time->setText(
        FormatText(lng_frmMain_MLT_Time, {TZB_Main::SecondsToString(counts.seconds, false)}));
    f_pnl_MLT_Completed->setText(FormatText(lng_frmMain_MLT_Completed, {counts.completed, counts.count}));
}
