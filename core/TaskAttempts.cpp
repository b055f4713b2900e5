#include "core/TaskAttempts.h"

#include "core/ColumnDecoder.h"
#include "core/TaskAttData.h"

#include <algorithm>
#include <utility>

void AttemptTotals::Add(const TZB_Attempt& attempt) {
    if (attempt.IsEmpty() || attempt.bDeleted)
        return;
    if (count == 0 || attempt.dtBegin < earliestBegin)
        earliestBegin = attempt.dtBegin;
    if (count == 0 || attempt.dtBegin > latestBegin)
        latestBegin = attempt.dtBegin;
    ++count;
    seconds += attempt.iAllSec;
}

void TaskAttempts::KeepUndecoded(QByteArray column, const AttemptTotals& totals) {
    items_.clear();
    column_ = std::move(column);
    undecodedTotals_ = totals;
}

AttemptTotals TaskAttempts::Totals(const TZB_Attempt* running) const {
    // A kept list has never been decoded, so the stopwatch cannot be running one of its attempts.
    if (IsUndecoded())
        return undecodedTotals_;
    AttemptTotals totals;
    for (const auto& attempt : items_)
        if (attempt.get() != running)
            totals.Add(*attempt);
    return totals;
}

bool TaskAttempts::MayHaveBegunWithin(DateTime begin, DateTime end) const {
    return !IsUndecoded() || undecodedTotals_.MayHaveBegunWithin(begin, end);
}

void TaskAttempts::ForEach(const std::function<void(const TZB_Attempt&)>& visit) const {
    if (!IsUndecoded()) {
        for (const auto& attempt : items_)
            visit(*attempt);
        return;
    }
    // The column was read at the load, so it inflates again within the same caps.
    ColumnDecoder decoder;
    const auto text = decoder.Inflated(column_, MaxColumnTextBytes);
    if (!text)
        return;
    std::vector<TZB_Attempt> newestFirst;
    ForEachAttemptLine(*text,
                       [&newestFirst](TZB_Attempt&& attempt) { newestFirst.push_back(std::move(attempt)); });
    std::for_each(newestFirst.rbegin(), newestFirst.rend(), visit);
}

void TaskAttempts::Decode() const {
    if (!IsUndecoded())
        return;
    ColumnDecoder decoder;
    if (const auto text = decoder.Inflated(column_, MaxColumnTextBytes)) {
        ReadTaskAttDataText(*text, items_);
        // The file holds the newest first; memory keeps the oldest first.
        std::reverse(items_.begin(), items_.end());
    }
    column_.clear();
}
