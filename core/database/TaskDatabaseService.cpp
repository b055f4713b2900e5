// The database service the user runs from the settings: drops old completed tasks that hold no
// time and repairs tasks whose client or category is gone.

#include "core/store/TaskStore.h"

#include "core/text/UniqueId.h"
#include "lang/Clock.h"

void TZB_Main::RunDBService() {
    const DateTime now = CurrentClock().Now();
    const DateTime limit = now.AddMonths(-3);

    QList<TZB_Task*> outdated;
    for (const auto& task : fItems)
        if (task->fCompleted && task->fAllSec == 0 && task->fDT_Completed <= limit)
            outdated.append(task.get());
    DeleteTasks(outdated);

    for (const auto& task : fItems) {
        if (!GetCategoryByUID(task->fCategory)) {
            task->fCategory = FixedIdCategory.toString();
            ModifiedTask(task.get(), now);
        }
        if (!GetCategoryByUID(task->fClient)) {
            task->fClient = FixedIdClient.toString();
            ModifiedTask(task.get(), now);
        }
    }
}
