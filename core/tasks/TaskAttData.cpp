#include "core/tasks/TaskAttData.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Room for a line with every field: two stamps and a few numbers and flags.
constexpr qsizetype ExpectedLineLength = 48;

// The first CR or LF at or after `from`, or `end`. Searched for rather than stepped to: the
// column of a busy task runs to megabytes.
const char* LineEnd(const char* from, const char* end) {
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', static_cast<size_t>(end - from)));
    const char* stop = lf != nullptr ? lf : end;
    const auto* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<size_t>(stop - from)));
    return cr != nullptr ? cr : stop;
}

// Trims what QChar counts as space, as a UTF-16 line would be trimmed (QLatin1StringView's own
// trimming leaves U+0085 and U+00A0 in place).
QLatin1StringView Trimmed(QLatin1StringView text) {
    const auto isSpace = [](char c) { return QChar::isSpace(static_cast<unsigned char>(c)); };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isSpace(text.data()[from]))
        ++from;
    while (to > from && isSpace(text.data()[to - 1]))
        --to;
    return text.sliced(from, to - from);
}

} // namespace

void SortAttemptsNewestFirst(AttemptList& attempts) {
    std::stable_sort(attempts.begin(), attempts.end(),
                     [](const auto& a, const auto& b) { return a->dtBegin > b->dtBegin; });
}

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

QByteArray TaskAttDataTextNewestFirst(const AttemptList& attempts) {
    return TaskAttDataTextNewestFirst(attempts, nullptr, nullptr);
}

QByteArray TaskAttDataTextNewestFirst(const AttemptList& attempts, const TZB_Attempt* replaced,
                                      const TZB_Attempt* standIn) {
    std::vector<const TZB_Attempt*> ordered;
    ordered.reserve(attempts.size());
    for (const auto& attempt : attempts)
        if (const TZB_Attempt* written = attempt.get() == replaced ? standIn : attempt.get())
            ordered.push_back(written);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TZB_Attempt* a, const TZB_Attempt* b) { return a->dtBegin > b->dtBegin; });
    QString text;
    text.reserve(static_cast<qsizetype>(ordered.size()) * ExpectedLineLength);
    for (const TZB_Attempt* attempt : ordered) {
        attempt->AppendTo(text);
        text += u"\r\n";
    }
    return text.toLatin1();
}

QByteArrayView WholeLinesOf(QByteArrayView recovered) {
    for (qsizetype end = recovered.size(); end > 0; --end) {
        const char c = recovered[end - 1];
        if (c == '\n' || c == '\r')
            return recovered.first(end);
    }
    return {};
}

bool ForEachAttemptLine(QByteArrayView text, const std::function<void(TZB_Attempt&&)>& take) {
    if (text.isEmpty())
        return false;
    const char* at = text.data();
    const char* const end = at + text.size();
    bool anyDamage = false;
    for (;;) {
        const char* lineEnd = LineEnd(at, end);
        const QLatin1StringView line = Trimmed(QLatin1StringView(at, lineEnd - at));
        if (!line.isEmpty()) {
            bool damaged = false;
            TZB_Attempt attempt = TZB_Attempt::CreateFromString(line, &damaged);
            anyDamage |= damaged;
            if (!attempt.IsEmpty())
                take(std::move(attempt));
        }
        if (lineEnd == end)
            return anyDamage;
        at = lineEnd + 1;
    }
}

bool ReadTaskAttDataText(QByteArrayView text, AttemptList& attempts) {
    if (text.isEmpty())
        return false;
    // Room for one attempt a line, but never more than the bytes can hold: an attempt's line is
    // longer than 16 bytes, and a text of blank lines must not reserve a slot for each.
    const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    attempts.reserve(attempts.size() + std::min(lines, static_cast<size_t>(text.size() / 16) + 1));
    return ForEachAttemptLine(text, [&attempts](TZB_Attempt&& attempt) {
        attempts.push_back(std::make_unique<TZB_Attempt>(std::move(attempt)));
    });
}
