/*
 * Carries out the task editor's requests on the main window and the global task store. Most
 * methods pass the task's address on to a TfrmMain method, and Trello title, due and label changes
 * become writes queued on the window. Colour labels go through a callout made on first use. Its
 * box click keeps only the task's UID and whether it is a Trello task, so PutCardLabel or
 * PutOwnLabel looks the task up again when a colour is picked. Both label paths end in
 * StoreLabels, which marks the task modified in the store and then refreshes its row and the
 * active task label through TaskChanged.
 */
#include "ui/main/TaskEditorWindowHost.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/text/DateHelpers.h"
#include "lang/Clock.h"
#include "online/TrelloClient.h"
#include "online/TrelloMirror.h"
#include "platform/ShellOpen.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/trello/TrelloTaskActions.h"
#include "ui/main/FrmMain.h"
#include "ui/panels/ColorLabelCallout.h"

#include <utility>

TZB_Main* TaskEditorWindowHost::Store() const {
    return TaskStore;
}

// Returns nullopt when the window finds no card for the task. With a card but no Trello client,
// the board handed to EditorCardOf is null.
std::optional<EditorTrelloCard> TaskEditorWindowHost::TrelloCard(const TZB_Task& task) const {
    const TTrelloCard* card = w_.f_TrelloCardOf(task);
    if (!card)
        return std::nullopt;
    const TQVL_Trello* client = w_.TrelloClientOfWindow();
    return EditorCardOf(*card, client ? client->Board(card->BoardID) : nullptr);
}

void TaskEditorWindowHost::TaskChanged(TZB_Task& task) {
    w_.f_RefreshTaskItem(&task);
    w_.f_UpdateActiveTaskLabel();
}

void TaskEditorWindowHost::MoveImportantToTop(TZB_Task& task) {
    w_.f_MoveImportantToTop(&task);
}

// Does nothing while no store exists.
void TaskEditorWindowHost::CheckRepeatingTasks() {
    if (TaskStore)
        TaskStore->CheckTasksForRepeat();
}

void TaskEditorWindowHost::QueueTrelloTitle(const TZB_Task& task, const QString& title) {
    w_.f_QueueTrelloWrite(TitleWriteBack(task, title));
}

void TaskEditorWindowHost::QueueTrelloDue(const TZB_Task& task, DateTime due) {
    w_.f_QueueTrelloWrite(DueWriteBack(task, due));
}

void TaskEditorWindowHost::OpenChooser(TZB_Task& task, bool client) {
    // One window method serves both choosers; the dialog kind picks which one opens.
    w_.f_OpenCatCli(client ? DialogKinds::ClientChooser : DialogKinds::CategoryChooser, &task);
}

void TaskEditorWindowHost::OpenNote(TZB_Task& task) {
    w_.f_OpenTaskNote(&task);
}

void TaskEditorWindowHost::ShowAttempts(TZB_Task&) {
    // The attempts panel shows the window's current task, the one the editor shows.
    w_.f_ShowPanel(spAttTask);
}

void TaskEditorWindowHost::OpenLimitPage(TZB_Task& task) {
    w_.f_OpenLimitPage(&task);
}

namespace {

// The card of a Trello task and its board, as the window's Trello client holds them.
std::pair<TTrelloCard*, const TTrelloBoard*> CardAndBoard(TfrmMain& window, const TZB_Task& task) {
    TQVL_Trello* client = window.TrelloClientOfWindow();
    TTrelloCard* card = client && task.fIsTrelloTask ? client->FindCardByLink(task.fLink) : nullptr;
    const TTrelloBoard* board = card ? client->Board(card->BoardID) : nullptr;
    // A card whose board is unknown is dropped, so callers test only the board: a non-null board
    // always comes with a non-null card. A non-Trello task, or no client, gives two nulls.
    return {board ? card : nullptr, board};
}

} // namespace

void TaskEditorWindowHost::OpenLabelCallout(TZB_Task& task, QPoint globalPos) {
    QList<CardLabelChoice> choices;
    if (task.fIsTrelloTask) {
        // A Trello task takes its labels from its card's board; without both nothing opens.
        const auto [card, board] = CardAndBoard(w_, task);
        if (!board)
            return;
        choices = CardLabelChoices(task, *board);
    } else {
        choices = OwnLabelChoices(task);
    }
    // An empty choice list opens nothing, and no callout is made.
    if (choices.isEmpty())
        return;
    // The callout is made once and reused. The QPointer turns null if the window deletes it, and
    // then the next opening makes a new one.
    if (!callout_)
        callout_ = new ColorLabelCallout(&w_);
    // The handler keeps the UID and the Trello flag by value, not the task reference. A later pick
    // therefore finds the task again, and does nothing if the store no longer has it.
    const QString uid = task.fUID;
    const bool trello = task.fIsTrelloTask;
    callout_->Open(choices, globalPos, [this, uid, trello](TLabelColors color) {
        if (trello)
            PutCardLabel(uid, color);
        else
            PutOwnLabel(uid, color);
    });
}

void TaskEditorWindowHost::PutOwnLabel(const QString& taskUid, TLabelColors color) {
    TZB_Task* task = TaskStore ? TaskStore->GetTaskByUID(taskUid) : nullptr;
    TZB_ColorLabel* label = ColorLabelOf(color);
    // An unknown UID or a colour with no label returns without any change.
    if (!task || !label)
        return;
    // A colour the task already has is not added twice. The task is still marked modified and the
    // panel still refreshed.
    if (!task->fLabColors.contains(label))
        task->fLabColors.append(label);
    StoreLabels(*task);
    w_.f_UpdateTaskPanel();
}

void TaskEditorWindowHost::PutCardLabel(const QString& taskUid, TLabelColors color) {
    TZB_Task* task = TaskStore ? TaskStore->GetTaskByUID(taskUid) : nullptr;
    const auto [card, board] =
        task ? CardAndBoard(w_, *task) : std::pair<TTrelloCard*, const TTrelloBoard*>{};
    if (!board)
        return;
    // The labels are stored even when PutLabelOnCard returns no write; a write is queued only when
    // one comes back.
    const std::optional<TTrelloWrite> write = PutLabelOnCard(*task, *card, *board, color);
    StoreLabels(*task);
    if (write)
        w_.f_QueueTrelloWrite(*write);
    w_.f_UpdateTaskPanel();
}

void TaskEditorWindowHost::StoreLabels(TZB_Task& task) {
    // Labels are no field of a change request: the store marks the task for saving.
    if (TaskStore)
        TaskStore->ModifiedTask(&task, TruncToSeconds(CurrentClock().Now()));
    TaskChanged(task);
}

void TaskEditorWindowHost::RemoveCardLabel(TZB_Task& task, int pill) {
    const auto [card, board] = CardAndBoard(w_, task);
    if (!board)
        return;
    // Unlike PutCardLabel, nothing is stored or refreshed when TakeLabelOffCard returns no write.
    const std::optional<TTrelloWrite> write = TakeLabelOffCard(task, *card, *board, pill);
    if (!write)
        return;
    StoreLabels(task);
    w_.f_QueueTrelloWrite(*write);
}

bool TaskEditorWindowHost::OpenLink(const QString& link) {
    return OpenURL(link);
}

void TaskEditorWindowHost::ToggleCompleted(TZB_Task& task) {
    // Flips this one task's completed state; the task is passed both as the list and as the
    // current task.
    w_.f_SetTasksCompleted({&task}, &task, !task.fCompleted);
}

void TaskEditorWindowHost::HideEditor() {
    w_.f_HidePanel(nullptr);
}

void TaskEditorWindowHost::AskDeleteTask(TZB_Task& task) {
    w_.f_AskDeleteTasks({&task});
}
