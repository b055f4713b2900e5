#pragma once

#include "core/Attempt.h"
#include "lang/DateTime.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using AttemptList = std::vector<std::unique_ptr<TZB_Attempt>>;

// What a task's counted attempts add up to: deleted and empty ones count nowhere, and the caller
// leaves the running one out.
struct AttemptTotals {
    std::int64_t seconds = 0;
    std::int32_t count = 0;
    DateTime earliestBegin; // both meaningful only while count > 0
    DateTime latestBegin;

    void Add(const TZB_Attempt& attempt);
    // Whether a counted attempt may have begun within [begin, end].
    bool MayHaveBegunWithin(DateTime begin, DateTime end) const {
        return count > 0 && begin <= latestBegin && earliestBegin <= end;
    }
};

// A task's attempts, oldest first, with the reading side of a vector.
//
// A loaded task may keep its attempts as its database column (the compressed "AttData" stream,
// shared with the table's row) until something asks for them: ten years hold half a million
// attempts, and a session looks at those of a few tasks. Their totals are read at the load, so
// the task's totals, today's seconds and the reports' periods need no decoding. Any access to the
// list decodes it for good; the stopwatch, the panels and the editor then point into it as before.
// Only the UI thread may touch a task's attempts: even a const access may decode.
class TaskAttempts {
public:
    using iterator = AttemptList::iterator;
    using const_iterator = AttemptList::const_iterator;

    TaskAttempts() = default;
    TaskAttempts(const TaskAttempts&) = delete;
    TaskAttempts& operator=(const TaskAttempts&) = delete;

    // Keeps `column`, whose text was read into `totals`, in place of the attempts. Replaces what
    // the list held.
    void KeepUndecoded(QByteArray column, const AttemptTotals& totals);
    // The column while the attempts are kept in it; empty once decoded.
    const QByteArray& UndecodedColumn() const { return column_; }
    bool IsUndecoded() const { return !column_.isEmpty(); }

    // The totals of the attempts, the running one (may be null) left out.
    AttemptTotals Totals(const TZB_Attempt* running) const;
    // False only when no counted attempt can have begun within [begin, end]; answered without
    // decoding when it can be.
    bool MayHaveBegunWithin(DateTime begin, DateTime end) const;
    // Visits every attempt, oldest first. Kept attempts are read from the column for the visit and
    // not kept: a report reads every task's attempts once and needs none of them afterwards.
    void ForEach(const std::function<void(const TZB_Attempt&)>& visit) const;

    AttemptList& List() {
        Decode();
        return items_;
    }
    const AttemptList& List() const {
        Decode();
        return items_;
    }

    std::size_t size() const { return List().size(); }
    bool empty() const { return List().empty(); }
    const std::unique_ptr<TZB_Attempt>& operator[](std::size_t i) const { return List()[i]; }
    std::unique_ptr<TZB_Attempt>& operator[](std::size_t i) { return List()[i]; }
    const std::unique_ptr<TZB_Attempt>& front() const { return List().front(); }
    const std::unique_ptr<TZB_Attempt>& back() const { return List().back(); }
    std::unique_ptr<TZB_Attempt>& front() { return List().front(); }
    std::unique_ptr<TZB_Attempt>& back() { return List().back(); }
    const_iterator begin() const { return List().begin(); }
    const_iterator end() const { return List().end(); }
    iterator begin() { return List().begin(); }
    iterator end() { return List().end(); }
    auto rbegin() { return List().rbegin(); }
    auto rend() { return List().rend(); }

    void push_back(std::unique_ptr<TZB_Attempt> attempt) { List().push_back(std::move(attempt)); }
    iterator erase(const_iterator at) { return List().erase(at); }
    iterator erase(const_iterator from, const_iterator to) { return List().erase(from, to); }
    void reserve(std::size_t count) { List().reserve(count); }
    void clear() {
        column_.clear();
        items_.clear();
    }

private:
    void Decode() const;

    mutable AttemptList items_;
    mutable QByteArray column_;
    AttemptTotals undecodedTotals_;
};
