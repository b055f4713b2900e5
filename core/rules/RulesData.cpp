/*
 * Converts the rule and trigger enums to and from the names the settings file stores. It does this
 * by position in two tables that follow the enums' order, where index zero, the empty entry,
 * stands for trNone and raNone.
 */
#include "core/rules/RulesData.h"

#include <array>

namespace {

// An entry's position is its enum value, so the order must follow TRulesType exactly, and the
// trigger table must follow TRulesTriggerType.
constexpr std::array<const char16_t*, 7> kRuleTypeNames = {
    u"", u"trImportantTask", u"trCompleted", u"trClient", u"trCategory", u"trLabelColor", u"trGroup",
};

constexpr std::array<const char16_t*, 11> kTriggerTypeNames = {
    u"",          u"raTrelloInBoard", u"raTrelloInList", u"raTrelloLabel",      u"raTrelloArhivedCard",
    u"raTitle",   u"raClient",        u"raCategory",     u"raTrelloUserInCard", u"raTrelloListTitle",
    u"raNewTask",
};

template <std::size_t N> int IndexOfName(const std::array<const char16_t*, N>& names, const QString& name) {
    if (name.isEmpty())
        return 0;
    // The search starts at one; index zero is answered only for empty or unknown names.
    for (std::size_t i = 1; i < N; ++i) {
        if (name == QStringView(names[i]))
            return static_cast<int>(i);
    }
    return 0;
}

} // namespace

QString RulesTypeName(TRulesType type) {
    const auto index = static_cast<std::size_t>(type);
    // A value outside the table gives an empty name instead of reading past its end.
    return index < kRuleTypeNames.size() ? QString::fromUtf16(kRuleTypeNames[index]) : QString();
}

QString RulesTriggerTypeName(TRulesTriggerType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kTriggerTypeNames.size() ? QString::fromUtf16(kTriggerTypeNames[index]) : QString();
}

TRulesType RulesTypeFromName(const QString& name) {
    return static_cast<TRulesType>(IndexOfName(kRuleTypeNames, name));
}

TRulesTriggerType RulesTriggerTypeFromName(const QString& name) {
    return static_cast<TRulesTriggerType>(IndexOfName(kTriggerTypeNames, name));
}
