/*
 * Checks that each rule type name and trigger kind name converts back to its enum value, that
 * trNone's name is empty, and that names match only exactly, with no case folding or trimming.
 */
#include "core/rules/RulesData.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(RulesDataTest, RuleTypeNamesRoundTripAndUnknownNamesGiveNone) {
    // The loops assume the enum values are contiguous from trNone to trGroup and from raNone to
    // raNewTask.
    for (int t = trNone; t <= trGroup; ++t)
        EXPECT_EQ(RulesTypeFromName(RulesTypeName(static_cast<TRulesType>(t))), t);
    for (int t = raNone; t <= raNewTask; ++t)
        EXPECT_EQ(RulesTriggerTypeFromName(RulesTriggerTypeName(static_cast<TRulesTriggerType>(t))), t);
    EXPECT_EQ(RulesTypeName(trNone), QString());
    EXPECT_EQ(RulesTypeFromName(u"trclient"_s), trNone); // letter case counts
    EXPECT_EQ(RulesTriggerTypeFromName(u"raNewTask "_s), raNone);
}

} // namespace
