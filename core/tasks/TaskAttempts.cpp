/*
 * Keeps a task's attempts either as an undecoded compressed column with packed facts or as a
 * decoded list, and adds up their totals. Totals and ForEachFacts read the packed facts without
 * decoding, while any List access runs Decode once, which inflates the column, parses its lines,
 * reverses them to oldest first and drops the column. KeepDamagedColumn stores a damaged column
 * with a digest of the recovered attempts' save text. DamagedColumnFor hands that column back only
 * while a save's text still has the same digest. KeepUndecoded resets all of this state.
 */
#include "core/tasks/TaskAttempts.h"

#include "core/database/ColumnDecoder.h"
#include "core/tasks/TaskAttData.h"

#include <QCryptographicHash>

#include <algorithm>
#include <utility>

// Deleted attempts and empty ones (zero seconds and a zero begin) count nowhere. While count is 0
// the first counted attempt sets both begins: begins of 10:00 then 9:00 give earliest 9:00, latest
// 10:00 and count 2.
void AttemptTotals::Add(const AttemptFacts& attempt) {
    if (attempt.deleted || (attempt.seconds == 0 && attempt.begin.IsZero()))
        return;
    if (count == 0 || attempt.begin < earliestBegin)
        earliestBegin = attempt.begin;
    if (count == 0 || attempt.begin > latestBegin)
        latestBegin = attempt.begin;
    ++count;
    seconds += attempt.seconds;
}

namespace {

QByteArray DigestOf(QByteArrayView text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256);
}

} // namespace

void TaskAttempts::KeepDamagedColumn(QByteArray column) {
    // Decoding first makes the digest cover the recovered list rather than an empty one. An empty
    // column clears the digest, so DamagedColumnFor then answers nothing.
    Decode();
    damagedColumn_ = std::move(column);
    recoveredDigest_ = damagedColumn_.isEmpty() ? QByteArray() : DigestOf(TaskAttDataTextNewestFirst(items_));
}

std::optional<QByteArray> TaskAttempts::DamagedColumnFor(QByteArrayView savedText) const {
    // Any change to the attempts changes the save text and so its SHA-256 digest, which stops the
    // damaged column from being written back.
    if (damagedColumn_.isEmpty() || DigestOf(savedText) != recoveredDigest_)
        return std::nullopt;
    return damagedColumn_;
}

void TaskAttempts::KeepUndecoded(QByteArray column, std::vector<PackedAttempt> packed) {
    // The new column replaces whatever the recovered attempts came from, so the damaged state goes
    // with the old list.
    items_.clear();
    damagedColumn_.clear();
    recoveredDigest_.clear();
    column_ = std::move(column);
    packed_ = std::move(packed);
}

void TaskAttempts::ForEachFacts(const std::function<void(const AttemptFacts&)>& visit,
                                const TZB_Attempt* leaveOut) const {
    if (IsUndecoded()) {
        // A kept list has never been decoded, so the stopwatch cannot be running one of its attempts.
        for (const PackedAttempt& attempt : packed_)
            visit(attempt.Facts());
        return;
    }
    for (const auto& attempt : items_)
        if (attempt.get() != leaveOut)
            visit({attempt->dtBegin, attempt->iAllSec, attempt->bDeleted});
}

AttemptTotals TaskAttempts::Totals(const TZB_Attempt* running) const {
    AttemptTotals totals;
    ForEachFacts([&totals](const AttemptFacts& attempt) { totals.Add(attempt); }, running);
    return totals;
}

void TaskAttempts::Decode() const {
    if (!IsUndecoded())
        return;
    // The column was read at the load, so it inflates again within the same caps.
    ColumnDecoder decoder;
    // If inflation yields nothing, items_ stays empty, because KeepUndecoded cleared it and every
    // list access decodes first.
    if (const auto text = decoder.Inflated(column_, MaxColumnTextBytes)) {
        ReadTaskAttDataText(*text, items_);
        // The file holds the newest first; memory keeps the oldest first.
        std::reverse(items_.begin(), items_.end());
    }
    // IsUndecoded tests column_, so clearing it makes later calls return at once.
    column_.clear();
    packed_ = {};
}
