#pragma once

#include "core/tasks/Task.h"
#include "ui/logic/panels/CheckListTabHost.h"

#include <QStringList>

// Records what the check-list tab asks of the window: "changed T1", "fetch T1".
class RecordingCheckListHost : public CheckListTabHost {
public:
    QStringList calls;
    bool signedIn = true;
    bool closing = false;
    TZB_Task* known = nullptr; // the one task TaskByUID finds

    void CheckListsChanged(TZB_Task& task) override { calls << QStringLiteral("changed ") + task.fUID; }
    bool TrelloSignedIn() const override { return signedIn; }
    void FetchTrelloCheckLists(const TZB_Task& task) override {
        calls << QStringLiteral("fetch ") + task.fUID;
    }
    TZB_Task* TaskByUID(const QString& uid) const override {
        return known && known->fUID == uid ? known : nullptr;
    }
    bool AppClosing() const override { return closing; }
};
