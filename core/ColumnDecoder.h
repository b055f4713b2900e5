#pragma once

#include "core/StreamCompression.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <limits>
#include <optional>

// A column holds some kilobytes of values or a few megabytes of attempts; more is refused, so a
// hostile row cannot fill memory.
inline constexpr std::int64_t MaxColumnTextBytes = std::int64_t{16} * 1024 * 1024;

// Turns the stored columns of many rows into their content, reusing its buffers and zlib state:
// a load decodes tens of thousands of small columns, and a fresh buffer and zlib state for each
// cost more than the decoding itself. Also the one Base64 reader of the task database.
class ColumnDecoder {
public:
    // All columns together inflate to at most `totalBudget` bytes: a file of many highly
    // compressible columns, each within its own cap, could otherwise cost minutes and gigabytes.
    explicit ColumnDecoder(std::int64_t totalBudget = std::numeric_limits<std::int64_t>::max())
        : budgetLeft_(totalBudget) {}
    ColumnDecoder(const ColumnDecoder&) = delete;
    ColumnDecoder& operator=(const ColumnDecoder&) = delete;

    // The decompressed content of a Base64 column. The view stays valid until the next call.
    // Empty for an empty, damaged or truncated column, bytes after the end of the stream, or
    // content beyond `maxSize` bytes or beyond what is left of the budget.
    std::optional<QByteArrayView> Decompressed(QByteArrayView base64, qsizetype maxSize);
    // The same for a zlib stream as it is.
    std::optional<QByteArrayView> Inflated(QByteArrayView stream, qsizetype maxSize);
    // A column went beyond what was left of the total budget; every later one is refused.
    bool BudgetSpent() const { return budgetSpent_; }

    // Standard alphabet, "=" padding, no line breaks; false (and `out` empty) for anything else.
    static bool DecodeBase64(QByteArrayView text, QByteArray& out);
    // Whether DecodeBase64 would take the text; the empty text counts as valid.
    static bool IsValidBase64(QByteArrayView text);

private:
    StreamInflater inflater_;
    QByteArray compressed_;
    QByteArray content_;
    std::int64_t budgetLeft_;
    bool budgetSpent_ = false;
};
