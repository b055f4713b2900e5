#pragma once

#include "lang/DateTime.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

class TZB_Main;
class TZB_Task;

// One colour pill of the editor's labels block.
struct EditorLabelPill {
    QString text;
    std::uint32_t color = 0; // ARGB
    bool operator==(const EditorLabelPill&) const = default;
};

// The card a Trello task's link names, as the Trello client knows it: the pills of the board's
// labels the card carries, in the board's label order.
struct EditorTrelloCard {
    QList<EditorLabelPill> labels;
    DateTime due;
};

// What the editor's texts depend on besides the task itself.
struct TaskEditorContext {
    const TZB_Main* store = nullptr; // client and category names; none: "not selected"
    const TZB_Task* runningTask = nullptr;
    std::int32_t runningAttemptSeconds = 0;
    // For a Trello task: its card, when the Trello client has it loaded.
    std::optional<EditorTrelloCard> card;
};

// Everything the task editor and its status bar show for one task, as plain values.
struct TaskEditorFill {
    QString title;
    QString totalTime;
    QString attemptCount;
    QString client;
    QString category;
    QString plan;
    QString limit;
    QString repeat;
    QString link;
    bool linkReadOnly = false; // a Trello task's link names its card
    bool linkOpens = false;    // the link is an address the opener may open
    QString notePreview;
    bool important = false;
    bool dontStopOnIdle = false;
    bool dontSync = false;
    bool completed = false;
    QString status;      // the status bar's caption
    QString statusEntry; // the status popup's one entry
    QList<EditorLabelPill> pills;
    bool addPill = false;          // the "Add" pill follows the pills
    bool pillGlyphsEnabled = true; // false while a Trello task's card is not loaded
    bool cardMissing = false;
    bool operator==(const TaskEditorFill&) const = default;
};

// The link edit's text for a task without a link.
inline constexpr char16_t kEmptyLinkText[] = u"https://";

TaskEditorFill FillTaskEditor(const TZB_Task& task, const TaskEditorContext& context);

// The two texts the running clock changes: the total time (the running attempt included) and the
// attempt count.
QString EditorTotalTimeText(const TZB_Task& task, const TaskEditorContext& context);
QString EditorAttemptCountText(const TZB_Task& task);
// "Limit: 1:30 h." for 90 minutes, "No limit set" for none.
QString EditorLimitText(int limitMinutes);
