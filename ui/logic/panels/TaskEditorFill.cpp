/*
 * Turns one task and its context into the plain values the task editor shows. FillTaskEditor reads
 * each field off the task and passes a few through helpers: client and category identifiers become
 * names through the store, the plan becomes relative text, the repeat becomes a caption, and the
 * task's own labels become pills. For a task whose link type is Trello, the card in the context
 * supplies the pills instead; without the card, the label block is read-only. The total time and
 * attempt count texts can also be called on their own, so the running clock can refresh only those
 * two.
 */
#include "ui/logic/panels/TaskEditorFill.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Category.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "core/text/DurationText.h"
#include "lang/LangTexts.h"
#include "lang/RelativeDateText.h"
#include "lang/TextFormat.h"
#include "ui/logic/list/TaskRowDisplay.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kMaxColorLabels = 10;
// An identifier this short or shorter counts as no choice, and the store is not asked: "CLG0" has
// 4 characters, 4 <= 5, so it shows the "none" caption.
constexpr qsizetype kShortIdentifier = 5; // the blank entries "CLG0" and "CTG0" are shorter

QString CategoryName(const TZB_Main* store, const TZB_Task& task, bool client) {
    const QString& uid = client ? task.fClient : task.fCategory;
    const QString& none = client ? lng_frmMain_TaskClientNone : lng_frmMain_TaskCategoryNone;
    // Without a store, the "none" caption shows. An identifier the store cannot resolve also falls
    // back to it, at the return below.
    if (!store || uid.size() <= kShortIdentifier)
        return none;
    TZB_Category* item = client ? store->ClientOf(task) : store->CategoryOf(task);
    return item ? item->GetFullName() : none;
}

QString PlanText(const TZB_Task& task) {
    // A zero moment means no plan is set.
    if (task.fPlanToComplete.IsZero())
        return lng_frmMain_TaskDeadlineNone;
    QString text;
    DateTimeToRelativeText(false, false, text, task.fPlanToComplete);
    return text;
}

QString RepeatText(TTaskRepeat repeat) {
    // Any value other than weekly or monthly, including values outside the enum, reads as no
    // repeat.
    switch (repeat) {
    case tsk_rp_Weekly:
        return lng_frmMain_RepeatWeekly;
    case tsk_rp_Monthly:
        return lng_frmMain_RepeatMonthly;
    case tsk_rp_None:
    default:
        return lng_frmMain_TaskRepeatNone;
    }
}

QList<EditorLabelPill> OwnLabelPills(const TZB_Task& task) {
    QList<EditorLabelPill> pills;
    // Null entries in the label list are skipped, so they give no pill.
    for (const TZB_ColorLabel* label : task.fLabColors)
        if (label)
            pills.append({label->Title, label->ColorBlock});
    return pills;
}

} // namespace

QString EditorLimitText(int limitMinutes) {
    if (limitMinutes == 0)
        return lng_frmMain_TaskLimitNone;
    // Limits come from outside unchecked (rules, Trello): the seconds must not overflow.
    const std::int64_t seconds =
        std::clamp<std::int64_t>(std::int64_t{limitMinutes} * 60, INT32_MIN, INT32_MAX);
    // Worked example: 90 minutes become 5400 seconds. A limit of INT32_MAX minutes would be
    // 128,849,018,820 seconds, so it is clamped to 2,147,483,647.
    return FormatText(lng_frmMain_TaskLimit, {SecondsToString(seconds, false)});
}

QString EditorTotalTimeText(const TZB_Task& task, const TaskEditorContext& context) {
    // Only the running task and its attempt seconds are passed on, so the running attempt counts
    // in the total only when this task is the running one.
    DisplayContext display;
    display.runningTask = context.runningTask;
    display.runningAttemptSeconds = context.runningAttemptSeconds;
    return FormatText(lng_frmMain_TimeSpent, {TaskTimeText(task, display)});
}

QString EditorAttemptCountText(const TZB_Task& task) {
    return FormatText(lng_frmMain_TaskAttCount, {task.fAttCount});
}

TaskEditorFill FillTaskEditor(const TZB_Task& task, const TaskEditorContext& context) {
    TaskEditorFill fill;
    fill.title = task.fTitle;
    fill.totalTime = EditorTotalTimeText(task, context);
    fill.attemptCount = EditorAttemptCountText(task);
    fill.client = CategoryName(context.store, task, true);
    fill.category = CategoryName(context.store, task, false);
    fill.plan = PlanText(task);
    fill.limit = EditorLimitText(task.fTimeLimit);
    fill.repeat = RepeatText(task.fTaskRepeat);
    fill.link = task.fLink.trimmed().isEmpty() ? QString::fromUtf16(kEmptyLinkText) : task.fLink;
    // Read-only follows fIsTrelloTask, while the pill choice below follows fLinkType; these are
    // two separate fields of the task.
    fill.linkReadOnly = task.fIsTrelloTask;
    fill.linkOpens = task.fLinkType != lnk_Invalid;
    fill.notePreview = task.fDescription.isEmpty() ? lng_frmMain_TaskNoDescription : task.fDescription;
    fill.important = task.fImportant;
    fill.dontStopOnIdle = task.fDontStopOnIdle;
    fill.dontSync = task.fDontSync;
    fill.completed = task.fCompleted;
    fill.status = task.fCompleted ? lng_frmMain_TaskIsCompleted : lng_frmMain_TaskAtWork;
    fill.statusEntry = task.fCompleted ? lng_frmMain_TaskSetUnCompleted : lng_frmMain_TaskSetCompleted;

    // A Trello task shows its card's labels; without the card, its own labels, read-only.
    const bool trelloLink = task.fLinkType == lnk_Trello;
    // The card is missing only for a Trello-linked task whose context carries no card.
    fill.cardMissing = trelloLink && !context.card;
    if (trelloLink && context.card)
        fill.pills = context.card->labels;
    else
        fill.pills = OwnLabelPills(task);
    fill.pillGlyphsEnabled = !fill.cardMissing;
    // The "Add" pill is hidden when the raw label list, null entries included, has exactly
    // kMaxColorLabels entries, or while the card is missing.
    fill.addPill = task.fLabColors.size() != kMaxColorLabels && !fill.cardMissing;
    return fill;
}
