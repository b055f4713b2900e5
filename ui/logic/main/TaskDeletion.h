#pragma once

#include <QList>

class TZB_Main;
class TZB_Task;

// Deletes the tasks from the store and its database; a running one among them is stopped first,
// without cutting idle time. Answers whether `shownTask` (the side panel's) was among them.
bool DeleteTasksFromStore(TZB_Main& store, const QList<TZB_Task*>& tasks, const TZB_Task* shownTask);
