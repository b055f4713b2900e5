/*
 * Adapts the program's TQVL_Rules to the RulesSeam interface by forwarding both calls; it holds
 * only a reference, so the engine must outlive the seam.
 */
#pragma once

#include "core/rules/RulesEngine.h"
#include "core/rules/RulesSeam.h"

// The program's rules engine as the window sees it.
class RulesEngineSeam final : public RulesSeam {
public:
    explicit RulesEngineSeam(TQVL_Rules& rules) : rules_(rules) {}

    std::unique_ptr<TZB_TaskSettings> ApplyRulesToTask(TZB_Task& task, bool isNew) override {
        return rules_.ApplyRulesToTask(&task, isNew);
    }
    void CheckForBroken() override { rules_.CheckForBroken(); }

private:
    TQVL_Rules& rules_;
};
