#pragma once

#include "core/tasks/Attempt.h"
#include "core/tasks/PackedAttempt.h"
#include "lang/DateTime.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using AttemptList = std::vector<std::unique_ptr<TZB_Attempt>>;

// What a task's counted attempts add up to: deleted and empty ones count nowhere, and the caller
// leaves the running one out.
struct AttemptTotals {
    std::int64_t seconds = 0;
    std::int32_t count = 0;
    DateTime earliestBegin; // both meaningful only while count > 0
    DateTime latestBegin;

    void Add(const AttemptFacts& attempt);
};

// A task's attempts, oldest first, with the reading side of a vector.
//
// A loaded task may keep its attempts as its database column (the compressed "AttData" stream,
// shared with the table's row) and their facts packed, until something asks for the attempts
// themselves: ten years hold half a million, and a session looks at those of a few tasks. The
// totals, today's seconds and the reports read the facts. Any access to the list decodes it for
// good; the stopwatch, the panels and the editor then point into it as before.
// Only the UI thread may touch a task's attempts: even a const access may decode.
class TaskAttempts {
public:
    using iterator = AttemptList::iterator;
    using const_iterator = AttemptList::const_iterator;

    TaskAttempts() = default;
    TaskAttempts(const TaskAttempts&) = delete;
    TaskAttempts& operator=(const TaskAttempts&) = delete;

    // Keeps `column` in place of the attempts, with the facts of its text, oldest first. Replaces
    // what the list held.
    void KeepUndecoded(QByteArray column, std::vector<PackedAttempt> packed);
    // The column while the attempts are kept in it; empty once decoded.
    const QByteArray& UndecodedColumn() const { return column_; }
    bool IsUndecoded() const { return !column_.isEmpty(); }

    // The stored column of attempts that did not read whole (a damaged stream or value): the list
    // holds what could be recovered from it, and a save writes the column back as it is for as
    // long as the attempts stay as recovered, so a change elsewhere in the task never turns a
    // damaged column into a shorter one. Call once the list holds the recovered attempts.
    void KeepDamagedColumn(QByteArray column);
    // The stored column while the attempts are as recovered from it, given their text as a save
    // writes it (TaskAttDataTextNewestFirst); nothing once they changed or for a whole column.
    std::optional<QByteArray> DamagedColumnFor(QByteArrayView savedText) const;
    bool HoldsDamagedColumn() const { return !damagedColumn_.isEmpty(); }

    // Visits the facts of every attempt but `leaveOut` (may be null), oldest first, decoding nothing.
    void ForEachFacts(const std::function<void(const AttemptFacts&)>& visit,
                      const TZB_Attempt* leaveOut = nullptr) const;
    // The totals of the attempts, the running one (may be null) left out.
    AttemptTotals Totals(const TZB_Attempt* running) const;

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
        packed_ = {};
        items_.clear();
        damagedColumn_.clear();
        recoveredDigest_.clear();
    }

private:
    void Decode() const;

    mutable AttemptList items_;
    mutable QByteArray column_;
    mutable std::vector<PackedAttempt> packed_; // while undecoded
    QByteArray damagedColumn_;                  // a column that did not read whole, as stored
    QByteArray recoveredDigest_;                // of the text the recovered attempts save as
};
