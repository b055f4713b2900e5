/*
 * Converts a task's attempts to and from the text of its AttData column, one attempt per line,
 * ended by CRLF, in list order. Reading appends to the given list and reports whether any line was
 * damaged.
 */
#include "core/TaskAttData.h"

#include <QString>

#include <algorithm>

namespace {

// Room for a line with every field: two stamps and a few numbers and flags.
constexpr qsizetype ExpectedLineLength = 48;

} // namespace

void SortAttemptsNewestFirst(AttemptList& attempts) {
    // Stable, so attempts with the same begin keep their relative order.
    std::stable_sort(attempts.begin(), attempts.end(),
                     [](const auto& a, const auto& b) { return a->dtBegin > b->dtBegin; });
}

// leaveOut (may be null) is skipped by pointer. The text is returned as Latin-1 bytes.
QByteArray TaskAttDataText(const AttemptList& attempts, const TZB_Attempt* leaveOut) {
    QString text;
    text.reserve(static_cast<qsizetype>(attempts.size()) * ExpectedLineLength);
    for (const auto& attempt : attempts) {
        if (attempt.get() == leaveOut)
            continue;
        attempt->AppendTo(text);
        text += u"\r\n";
    }
    return text.toLatin1();
}

bool ReadTaskAttDataText(QStringView text, AttemptList& attempts) {
    attempts.reserve(attempts.size() + static_cast<size_t>(text.count(u'\n')) + 1);
    bool anyDamage = false;
    const QChar* data = text.data();
    const qsizetype size = text.size();
    qsizetype lineStart = 0;
    // Treating i == size as a line end reads a last line without a break. CR and LF each end a
    // line, so CRLF leaves an empty line, which is skipped.
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && data[i] != u'\r' && data[i] != u'\n')
            continue;
        const QStringView line = text.sliced(lineStart, i - lineStart).trimmed();
        lineStart = i + 1;
        if (line.isEmpty())
            continue;
        bool damaged = false;
        const TZB_Attempt attempt = TZB_Attempt::CreateFromString(line, &damaged);
        anyDamage |= damaged;
        // Empty attempts are dropped, but damage in their lines still counts.
        if (!attempt.IsEmpty())
            attempts.push_back(std::make_unique<TZB_Attempt>(attempt));
    }
    return anyDamage;
}
