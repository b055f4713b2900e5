#pragma once

#include "core/tasks/TaskSettings.h"

#include <memory>

class TZB_Task;

// The rules engine as the window sees it. Until the engine exists, NoRules stands in and no rule
// ever changes a task.
class RulesSeam {
public:
    virtual ~RulesSeam() = default;
    // The change the rules ask of `task`, or null when they ask none.
    virtual std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(TZB_Task& task, bool isNew) = 0;
    // Marks the rules whose references (boards, lists, clients, groups...) no longer exist.
    virtual void CheckForBroken() = 0;
};

class NoRules final : public RulesSeam {
public:
    std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(TZB_Task&, bool) override { return nullptr; }
    void CheckForBroken() override {}
};
