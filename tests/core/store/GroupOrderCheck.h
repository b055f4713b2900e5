#pragma once

#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"

#include <QSet>

#include <gtest/gtest.h>

// A sound main-list order: every entry known and listed once, the default group's block last,
// and every listed task carrying the group of the block it stands in.
inline ::testing::AssertionResult OrderIsSound(const TZB_Main& store) {
    QSet<QString> seen;
    const TZB_Group* block = nullptr;
    QString lastGroup;
    for (const QString& entry : store.fMainList) {
        if (seen.contains(entry))
            return ::testing::AssertionFailure() << "listed twice: " << entry.toStdString();
        seen.insert(entry);
        if (entry.startsWith(u'G')) {
            block = store.GetGroupByUID(entry);
            if (!block)
                return ::testing::AssertionFailure() << "unknown group " << entry.toStdString();
            lastGroup = entry;
            continue;
        }
        const TZB_Task* task = store.GetTaskByUID(entry);
        if (!task)
            return ::testing::AssertionFailure() << "unknown task " << entry.toStdString();
        if (!block || store.GroupOf(*task) != block)
            return ::testing::AssertionFailure() << entry.toStdString() << " is outside its group's block";
    }
    if (lastGroup != u"GRP0")
        return ::testing::AssertionFailure() << "the default group's block is not last";
    return ::testing::AssertionSuccess();
}
