#pragma once

#include "ui/logic/list/TaskListEntry.h"

#include "tests/support/TaskStoreFixture.h"
#include "tests/support/TestGuiApplication.h"

#include <vector>

// The store fixture for window logic, and the rows of a build written as text: "[GRP1]" for a
// group header, "(2023, March)" for a month header, the identifier for a task. The GUI
// application comes first, before the store's fixture would make a plain one.
class TaskListFixture : public GuiApplicationFirst, public TaskStoreFixture {
protected:
    static QStringList Rows(const std::vector<TaskListEntry>& entries) {
        QStringList rows;
        for (const TaskListEntry& entry : entries) {
            switch (entry.kind) {
            case TaskListEntryKind::GroupHeader:
                rows.append(QLatin1Char('[') + entry.group->fUID + QLatin1Char(']'));
                break;
            case TaskListEntryKind::MonthHeader:
                rows.append(QLatin1Char('(') + entry.text + QLatin1Char(')'));
                break;
            case TaskListEntryKind::Task:
                rows.append(entry.task->fUID);
                break;
            }
        }
        return rows;
    }
};
