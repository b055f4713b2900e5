/*
 * Turns a task into the cached values a row or card paints, and derives each entry's height from
 * those values. Describe fills in the colour state and, except for slim rows, every mark.
 * TaskTimeText gives the running task a live total, which UpdateTimeOnly reuses to refresh only
 * that text between full descriptions.
 */
#include "ui/logic/list/TaskRowDisplay.h"

#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "core/text/DurationText.h"

#include <algorithm>

namespace {

RowLinkMark LinkMarkOf(TLinkType link) {
    // Invalid links, and any value this switch does not name, show no mark.
    switch (link) {
    case lnk_Trello:
        return RowLinkMark::Trello;
    case lnk_Valid:
        return RowLinkMark::Web;
    case lnk_Invalid:
        break;
    }
    return RowLinkMark::None;
}

// A card's bottom band: its lines of marks, then the pills five to a line.
int CardBottomBandHeight(const TaskRowDisplay& display, int markLines) {
    const bool anyMark = !display.checkListText.isEmpty() || display.hasMemo || display.repeats ||
                         !display.limitText.isEmpty() || !display.planText.isEmpty();
    // Example: one mark line and seven pills give 8 + 24 + 24 + 8, plus the closing 8, which is
    // 72. The card is then 32 + 50 + 72 + 4 = 158. With no marks and no pills the band is 16.
    int y = 8;
    // A mark-line count of zero or below still reserves one line.
    if (anyMark)
        y += 24 * std::max(1, markLines);
    if (display.pillCount > 0) {
        if (display.pillCount > 5)
            y += 24;
        y += 8;
    }
    return y + 8;
}

} // namespace

QString TaskTimeText(const TZB_Task& task, const DisplayContext& context) {
    // The running task is recognised by address, not by identifier.
    if (&task == context.runningTask)
        return SecondsToString(task.fAllSec + context.runningAttemptSeconds, false);
    return task.fTXT_TotalTime;
}

TaskRowDisplay Describe(const TZB_Task& task, const DisplayContext& context) {
    TaskRowDisplay d;
    d.shape = context.shape;
    d.title = task.fTXT_Title;
    d.timeText = TaskTimeText(task, context);
    d.completed = task.fCompleted;
    d.running = &task == context.runningTask;
    if (d.running) {
        d.blockState = RowBlockState::Running;
        d.blockColor = 0xFFFFFFFF;
    } else if (d.completed) {
        d.blockState = RowBlockState::Completed;
        d.blockColor = task.fLeftBlockCompletedColor;
    } else {
        d.blockState = RowBlockState::Open;
        d.blockColor = task.fLeftBlockColor;
    }
    // The completed view's slim rows carry the title and the time only.
    if (context.shape == RowShape::SlimRow)
        return d;

    if (task.fTimeLimit != 0)
        d.limitText = task.fTXT_TimeLimit;
    d.limitOver = task.fLimitIsOver;
    if (!task.fPlanToComplete.IsZero())
        d.planText = task.fTXT_PlanToComplete;
    d.planOver = task.fLimitDTIsOver;
    d.checkListText = task.ChkLst_GetString();
    d.important = task.fImportant;
    d.hasMemo = task.fHaveMemo;
    d.repeats = task.fTaskRepeat != tsk_rp_None;
    d.trelloTask = task.fIsTrelloTask;
    d.link = LinkMarkOf(task.fLinkType);
    // Null labels are skipped. Example: twelve labels give ten pills and two not shown.
    for (const TZB_ColorLabel* label : task.fLabColors) {
        if (!label)
            continue;
        if (d.pillCount < MaxLabelPills)
            d.pillColors[static_cast<std::size_t>(d.pillCount++)] = label->ColorBlock;
        else
            ++d.labelsNotShown;
    }
    return d;
}

bool UpdateTimeOnly(TaskRowDisplay& display, const TZB_Task& task, const DisplayContext& context) {
    QString text = TaskTimeText(task, context);
    // An unchanged text returns false, so the caller can skip the repaint.
    if (text == display.timeText)
        return false;
    display.timeText = std::move(text);
    return true;
}

int RowHeightOf(const TaskRowDisplay& display, int cardMarkLines) {
    switch (display.shape) {
    case RowShape::SlimRow:
        return 56;
    case RowShape::Card:
        return 32 + 50 + CardBottomBandHeight(display, cardMarkLines) + 4;
    case RowShape::Row:
        break;
    }
    // A plain row's height depends only on whether it shows at least one pill.
    return display.pillCount > 0 ? 97 : 76;
}
