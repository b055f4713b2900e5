#pragma once

#include "core/database/StreamCompression.h"

#include <QByteArray>
#include <QByteArrayView>

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

// A column holds some kilobytes of values or a few megabytes of attempts; more is refused, so a
// hostile row cannot fill memory.
inline constexpr std::int64_t MaxColumnTextBytes = std::int64_t{16} * 1024 * 1024;

// What all the columns of one file may inflate to together, shared by the decoders that read the
// file's rows side by side. Whether it is spent depends only on the columns, never on which decoder
// read which column first: every column counts whole, and the budget is spent once their sum goes
// beyond it.
class InflateBudget {
public:
    explicit InflateBudget(std::int64_t total = std::numeric_limits<std::int64_t>::max()) : total_(total) {}
    InflateBudget(const InflateBudget&) = delete;
    InflateBudget& operator=(const InflateBudget&) = delete;

    std::int64_t Total() const { return total_; }
    std::int64_t Used() const { return used_.load(std::memory_order_relaxed); }
    bool Spent() const { return spent_.load(std::memory_order_relaxed); }
    void MarkSpent() { spent_.store(true, std::memory_order_relaxed); }
    // Counts a column's content; answers false (and marks the budget spent) when the sum goes
    // beyond the total.
    bool Take(std::int64_t bytes);

private:
    const std::int64_t total_;
    std::atomic<std::int64_t> used_{0};
    std::atomic<bool> spent_{false};
};

// Turns the stored columns of many rows into their content, reusing its buffers and zlib state:
// a load decodes tens of thousands of small columns, and a fresh buffer and zlib state for each
// cost more than the decoding itself.
class ColumnDecoder {
public:
    // All columns together inflate to at most `totalBudget` bytes: a file of many highly
    // compressible columns, each within its own cap, could otherwise cost minutes and gigabytes.
    explicit ColumnDecoder(std::int64_t totalBudget = std::numeric_limits<std::int64_t>::max())
        : ownBudget_(std::make_unique<InflateBudget>(totalBudget)), budget_(*ownBudget_) {}
    // Several decoders working on the rows of one file share its budget.
    explicit ColumnDecoder(InflateBudget& sharedBudget) : budget_(sharedBudget) {}
    ColumnDecoder(const ColumnDecoder&) = delete;
    ColumnDecoder& operator=(const ColumnDecoder&) = delete;

    // The decompressed content of a Base64 column. The view stays valid until the next call.
    // Empty for an empty, damaged or truncated column, bytes after the end of the stream, or
    // content beyond `maxSize` bytes or beyond the budget.
    std::optional<QByteArrayView> Decompressed(QByteArrayView base64, qsizetype maxSize);
    // The same for a zlib stream as it is.
    std::optional<QByteArrayView> Inflated(QByteArrayView stream, qsizetype maxSize);
    // After Inflated or Decompressed refused a damaged or truncated stream (never after a cap or
    // the budget): the content that inflated before the damage, counted against the budget.
    // Nothing when nothing inflated. The view stays valid until the next call.
    std::optional<QByteArrayView> RecoveredFromLast();
    // The columns went beyond the total budget; every later one is refused.
    bool BudgetSpent() const { return budget_.Spent(); }

private:
    StreamInflater inflater_;
    QByteArray compressed_;
    QByteArray content_;
    qsizetype recoverable_ = 0; // content of the last stream refused as damaged
    std::unique_ptr<InflateBudget> ownBudget_;
    InflateBudget& budget_;
};
