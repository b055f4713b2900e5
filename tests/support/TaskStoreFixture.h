#pragma once

#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"

#include "tests/support/TestApplication.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

inline QStringList Split(const char* words) {
    return QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A store with a few tasks and groups made in code. Its timers need an application object.
struct CoreApplicationFirst {
    CoreApplicationFirst() { EnsureCoreApplication(); }
};

class TaskStoreFixture : public ::testing::Test, public CoreApplicationFirst {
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

    // GRP1 and GRP2, and the tasks T001 to T005 in no group yet: the store the order tests arrange.
    void AddTwoGroupsAndFiveTasks() {
        AddGroup(QStringLiteral("GRP1"));
        AddGroup(QStringLiteral("GRP2"));
        for (const char* uid : {"T001", "T002", "T003", "T004", "T005"})
            AddTask(QString::fromLatin1(uid));
    }

    // The tasks named in `uids` ("T001 T004"), in that order.
    static QList<TZB_Task*> Tasks(const char* uids) {
        QList<TZB_Task*> tasks;
        for (const QString& uid : Split(uids))
            tasks.append(TaskStore->GetTaskByUID(uid));
        return tasks;
    }
};

// Readable failures for identifier lists.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}
