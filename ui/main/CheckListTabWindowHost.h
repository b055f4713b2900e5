#pragma once

#include "ui/logic/panels/CheckListTabHost.h"

#include <functional>

// The check-list tab's host in the program: changes mark the task modified in the task store at
// the current time (whole seconds), which queues its saving and refreshes its row. The window
// joins the Trello client through the two functions; without them the client counts as signed
// out, so the tab's Trello entry stays disabled.
class CheckListTabWindowHost final : public CheckListTabHost {
public:
    std::function<bool()> trelloSignedIn;
    std::function<void(const TZB_Task&)> fetchTrelloCheckLists;

    void CheckListsChanged(TZB_Task& task) override;
    bool TrelloSignedIn() const override;
    void FetchTrelloCheckLists(const TZB_Task& task) override;
    TZB_Task* TaskByUID(const QString& uid) const override;
    bool AppClosing() const override;
};
