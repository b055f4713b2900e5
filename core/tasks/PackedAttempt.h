#pragma once

#include "core/tasks/Attempt.h"
#include "lang/DateTime.h"

#include <cstdint>
#include <limits>
#include <optional>

// What the totals and the reports read of an attempt.
struct AttemptFacts {
    DateTime begin;
    std::int32_t seconds = 0;
    bool deleted = false;
};

// An attempt's facts in eight bytes: the begin in whole seconds from 2000 to 2136, the length
// (any that is not negative) and the deleted flag. A loaded task holds its attempts so until something asks
// for the attempts themselves.
class PackedAttempt {
public:
    // Empty for an attempt that does not fit.
    static std::optional<PackedAttempt> Of(const TZB_Attempt& attempt) {
        const std::int64_t ms = attempt.dtBegin.Ms() - BaseMs;
        if (ms < 0 || ms % DateTime::MsPerSecond != 0 ||
            ms / DateTime::MsPerSecond > std::numeric_limits<std::uint32_t>::max() || attempt.iAllSec < 0)
            return std::nullopt;
        return PackedAttempt(static_cast<std::uint32_t>(ms / DateTime::MsPerSecond),
                             static_cast<std::uint32_t>(attempt.iAllSec) |
                                 (attempt.bDeleted ? DeletedBit : 0u));
    }

    AttemptFacts Facts() const {
        return {DateTime::FromMs(BaseMs + std::int64_t{beginSeconds_} * DateTime::MsPerSecond),
                static_cast<std::int32_t>(lengthAndFlags_ & ~DeletedBit),
                (lengthAndFlags_ & DeletedBit) != 0};
    }

private:
    static constexpr std::int64_t BaseMs = DateTime::FromDayNumber(36526).Ms(); // 1 January 2000
    // Above every length an Int32 holds.
    static constexpr std::uint32_t DeletedBit = 1u << 31;

    PackedAttempt(std::uint32_t beginSeconds, std::uint32_t lengthAndFlags)
        : beginSeconds_(beginSeconds), lengthAndFlags_(lengthAndFlags) {}

    std::uint32_t beginSeconds_;
    std::uint32_t lengthAndFlags_;
};
