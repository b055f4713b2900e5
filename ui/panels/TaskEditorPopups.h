#pragma once

#include "core/tasks/TaskEnums.h"
#include "ui/logic/panels/TaskEditorMenus.h"

#include <QList>

#include <array>

class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;

// The task editor's four popups, each opened under the row it belongs to: the extras (three
// switches and the Trello-label entry), the repeat choice, the time limit and the planned
// completion. The editor connects their entries; this only builds them and shows their marks.
struct TaskEditorPopups {
    QMenu* extras = nullptr;
    QAction* important = nullptr;
    QAction* dontStopOnIdle = nullptr;
    QAction* dontSync = nullptr;
    QAction* removeTrelloLabel = nullptr;

    QMenu* repeat = nullptr;
    std::array<QToolButton*, 3> repeatButtons{}; // none, weekly, monthly

    QMenu* limit = nullptr;
    QLabel* standardLimitCaption = nullptr;
    QLabel* standardLimitCheck = nullptr;
    std::array<QToolButton*, kLimitHourButtons.size()> hourButtons{}; // "Tag": hours
    QAction* myLimit = nullptr;
    QAction* noLimit = nullptr;

    QMenu* plan = nullptr;
    QLabel* todayCaption = nullptr;
    QLabel* todayCheck = nullptr;
    QLabel* tomorrowCaption = nullptr;
    QLabel* tomorrowCheck = nullptr;
    std::array<QToolButton*, 6> planButtons{}; // today 12, 15, 18, then tomorrow
    QAction* myPlan = nullptr;
    QAction* noPlan = nullptr;

    // The entries' texts and hints in the current language.
    void ApplyLanguage();
    void ShowRepeatMark(TTaskRepeat repeat);
    void ShowLimitMarks(const LimitMenuMarks& marks);
    void ShowPlanMarks(const PlanMenuMarks& marks);
    // The button a plan button stands for.
    static PlanButton PlanButtonAt(int index);
    void CloseAll();
};

TaskEditorPopups BuildTaskEditorPopups(QWidget* parent);
