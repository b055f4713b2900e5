#pragma once

#include <QString>

class TZB_Filter;
class TZB_Task;

// The search bar's state: its text and its toggles. The toggles keep their state while the view
// changes; closing the bar in a view other than the completed one resets them.
struct TaskSearch {
    bool shown = false; // the bar is open; a hidden bar narrows nothing
    QString text;       // as typed in the field
    bool onlyImportant = false;
    bool onlyWithTime = false;
    bool byClient = false;
    QString client; // the client identifier the list is narrowed to
    bool byCategory = false;
    QString category;

    // The text titles are matched against: upper case, empty when nothing but blanks was typed.
    // Not trimmed otherwise, so a leading blank must be in the title too.
    QString PreparedText() const;
    // Clears the text, the client and category values and the four toggles.
    void Reset();
};

// Whether a task belongs on screen in `view` under the search (`prepared` is PreparedText()).
bool CheckTaskForShowNow(const TZB_Filter& view, const TZB_Task& task, const TaskSearch& search,
                         const QString& prepared);
