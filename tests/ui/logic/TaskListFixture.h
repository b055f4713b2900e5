#pragma once

#include "core/Group.h"
#include "core/ProcessObjects.h"
#include "core/Task.h"
#include "core/TaskStore.h"
#include "ui/logic/TaskListEntry.h"

#include "tests/support/TestGuiApplication.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

// A store with a few tasks and groups made in code, and the rows of a build written as text:
// "[GRP1]" for a group header, "(2023, March)" for a month header, the identifier for a task.
class TaskListFixture : public ::testing::Test, public GuiApplicationFirst {
protected:
    ScopedProcessObjects objects_;

    TZB_Task& AddTask(const QString& uid, const QString& groupId = {}) {
        auto task = std::make_unique<TZB_Task>();
        task->fUID = uid;
        task->fTitle = uid;
        task->fGroupID = groupId;
        TZB_Task& added = *task;
        TaskStore->fItems.push_back(std::move(task));
        TaskStore->InvalidateUidIndex();
        return added;
    }

    TZB_Group& AddGroup(const QString& uid) {
        return *TZB_Group::CreateFast(uid, uid, QStringLiteral("red"), false, TaskStore);
    }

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

// Readable failures for identifier lists.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

inline QStringList Split(const char* words) {
    return QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
