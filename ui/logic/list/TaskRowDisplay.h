#pragma once

#include <QString>

#include <array>
#include <cstdint>

class TZB_Task;

// How an entry is drawn: a list row, the slim row of the completed view (title and time only),
// or a board card.
enum class RowShape { Row, SlimRow, Card };

// Which colour the left block takes: white while running, else the group's open or completed one.
enum class RowBlockState { Open, Completed, Running };

enum class RowLinkMark { None, Web, Trello };

// A row never draws more than ten pills, though a task may carry up to thirty labels.
inline constexpr int MaxLabelPills = 10;

// What the row needs to know beyond the task itself.
struct DisplayContext {
    const TZB_Task* runningTask = nullptr;
    std::int32_t runningAttemptSeconds = 0; // seconds of the running attempt so far
    RowShape shape = RowShape::Row;
};

// The cached display values of one row or card, so that painting never recomputes a text and a
// refresh can tell whether anything on screen changed.
struct TaskRowDisplay {
    RowShape shape = RowShape::Row;
    QString title;
    QString timeText;
    QString limitText; // empty when the task has no time limit
    bool limitOver = false;
    QString planText; // empty when the task has no planned completion
    bool planOver = false;
    QString checkListText; // "3/5"; empty without check-list items
    bool important = false;
    bool hasMemo = false;
    bool repeats = false;
    bool trelloTask = false;
    RowLinkMark link = RowLinkMark::None;
    bool completed = false;
    bool running = false;
    RowBlockState blockState = RowBlockState::Open;
    std::uint32_t blockColor = 0xFF0079BF;
    std::array<std::uint32_t, MaxLabelPills> pillColors{};
    int pillCount = 0;
    int labelsNotShown = 0; // labels beyond the tenth

    bool warning() const { return limitOver || planOver; }
    bool operator==(const TaskRowDisplay&) const = default;
};

TaskRowDisplay Describe(const TZB_Task& task, const DisplayContext& context);

// The total-time text: for the running task its counted seconds plus the running attempt.
QString TaskTimeText(const TZB_Task& task, const DisplayContext& context);

// The clock's refresh: rewrites only the time text and answers whether it changed.
bool UpdateTimeOnly(TaskRowDisplay& display, const TZB_Task& task, const DisplayContext& context);

// Heights of the entries in device-independent pixels. A card's marks take one line unless the
// card is too narrow for them (the painter measures that).
inline constexpr int GroupHeaderHeight = 35;
int RowHeightOf(const TaskRowDisplay& display, int cardMarkLines = 1);
