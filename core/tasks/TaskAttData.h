#pragma once

#include "core/tasks/Attempt.h"
#include "core/tasks/TaskAttempts.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <vector>

// Orders attempts by begin, newest first; equal begins keep their order.
void SortAttemptsNewestFirst(AttemptList& attempts);

// The uncompressed text of a task's "AttData" column: one line per attempt in list order, each
// ended by CR LF, in ASCII. `leaveOut` (may be null) is not written.
QByteArray TaskAttDataText(const AttemptList& attempts, const TZB_Attempt* leaveOut);

// The same text with the attempts in the order a save writes them (SortAttemptsNewestFirst),
// leaving the list as it is.
QByteArray TaskAttDataTextNewestFirst(const AttemptList& attempts);
// The same with `standIn` written in the place of `replaced`, in the order of its own begin; a
// null `standIn` leaves `replaced` out.
QByteArray TaskAttDataTextNewestFirst(const AttemptList& attempts, const TZB_Attempt* replaced,
                                      const TZB_Attempt* standIn);

// The lines of a text that a damaged column gave before its fault, up to the last line end: a
// line the fault cut short is left out.
QByteArrayView WholeLinesOf(QByteArrayView recovered);

// Hands over the attempts of an "AttData" text (Latin-1) in the order of its lines (CR LF, LF or
// CR); blank lines and empty attempts are dropped. Answers whether any stamp or length was
// damaged (that value then reads as zero).
bool ForEachAttemptLine(QByteArrayView text, const std::function<void(TZB_Attempt&&)>& take);

// Appends the attempts of an "AttData" text (Latin-1) in the order of its lines (CR LF, LF or
// CR); blank lines and empty attempts are dropped. Answers whether any stamp or length was
// damaged (that value then reads as zero).
bool ReadTaskAttDataText(QByteArrayView text, AttemptList& attempts);
