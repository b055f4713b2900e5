/*
 * Turns a Base64 or raw zlib column into its content inside the decoder's reused buffers, and
 * charges each column's inflated size to an InflateBudget that decoders may share.
 */
#include "core/database/ColumnDecoder.h"

#include "core/database/Base64Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

std::optional<QByteArrayView> ColumnDecoder::Decompressed(QByteArrayView base64, qsizetype maxSize) {
    recoverable_ = 0;
    // A Base64 failure leaves recoverable_ at zero, so RecoveredFromLast offers nothing for it.
    if (!Base64Text::Decode(base64, compressed_))
        return std::nullopt;
    return Inflated(compressed_, maxSize);
}

bool InflateBudget::Take(std::int64_t bytes) {
    // used_ grows by the whole column even when the sum passes the total, so the outcome depends
    // on the sum of the columns, not on their order.
    if (used_.fetch_add(bytes, std::memory_order_relaxed) + bytes <= total_)
        return true;
    MarkSpent();
    return false;
}

std::optional<QByteArrayView> ColumnDecoder::RecoveredFromLast() {
    // Reset first, so the same damaged content can be taken at most once.
    const qsizetype size = std::exchange(recoverable_, 0);
    if (size == 0 || budget_.Spent() || !budget_.Take(size))
        return std::nullopt;
    return QByteArrayView(content_.constData(), size);
}

std::optional<QByteArrayView> ColumnDecoder::Inflated(QByteArrayView source, qsizetype maxSize) {
    recoverable_ = 0;
    if (budget_.Spent())
        return std::nullopt;
    // Capped by the whole budget rather than what is left of it, so that a column's fate does
    // not depend on the order the columns are read in.
    const std::int64_t cap = std::min<std::int64_t>(maxSize, budget_.Total());
    const std::optional<qsizetype> size = inflater_.Inflate(source, content_, cap);
    if (!size) {
        // Only when the budget, not maxSize, set the cap did it stop the stream: for example,
        // maxSize 16 MB, total 10 MB and a column past 10 MB spend the budget.
        if (cap < maxSize && inflater_.LastWentBeyondLimit())
            budget_.MarkSpent();
        recoverable_ = inflater_.LastDamagedContentSize();
        return std::nullopt;
    }
    if (!budget_.Take(*size))
        return std::nullopt;
    return QByteArrayView(content_.constData(), *size);
}
