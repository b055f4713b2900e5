/*
 * Lists, for the choice page, the tasks that an attempt of `from` may move to.
 */
#include "ui/logic/panels/AttemptMoveTargets.h"

#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"

namespace {

constexpr int kTaskImage = 26;

} // namespace

QList<ChoiceItem> AttemptMoveTargets(const TZB_Main& store, const TZB_Task* from) {
    QList<ChoiceItem> items;
    for (const auto& task : store.fItems) {
        if (!task || task.get() == from || task->fCompleted)
            continue;
        // Each item carries the task's title, the task image, and an identifier built from the
        // task's UID and title.
        items.append({task->fTXT_Title, kTaskImage, TZB_SimpleUID::CreateFast(task->fUID, task->fTXT_Title)});
    }
    return items;
}
