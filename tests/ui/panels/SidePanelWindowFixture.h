#pragma once

// The real window with its forms, for the side panel's walk and route tests: group Work holds
// Alpha, Beta and Gamma, the default group Delta, Epsilon and Zeta; questions are answered "Yes"
// at once, and the rules go to the seam the test gives. RowsUnlikeABuild compares the rows the
// list or the board shows with a fresh build of the same view.
#include "core/rules/RulesSeam.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/LangTexts.h"
#include "ui/board/BoardColumnModel.h"
#include "ui/board/BoardColumnWidget.h"
#include "ui/board/BoardKanban.h"
#include "ui/board/BoardView.h"
#include "ui/forms/AppForms.h"
#include "ui/list/ListDragWiring.h"
#include "ui/list/TaskListModel.h"
#include "ui/list/TaskRowDelegate.h"
#include "ui/logic/board/BoardLayout.h"
#include "ui/logic/list/TaskListBuilder.h"
#include "ui/main/FrmMain.h"
#include "ui/panels/TaskEditorPanel.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/main/PointerEvents.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHash>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QStyleHints>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Each group's fold state, in the store's order; `flipped`'s the other way round.
inline std::string Folds(const TZB_Group* flipped = nullptr) {
    std::string folds;
    for (const auto& group : TaskStore->fGroups)
        folds += (group->fTitle.isEmpty() ? std::string("default") : group->fTitle.toStdString()) +
                 (group->fClosed != (group.get() == flipped) ? " folded, " : " open, ");
    return folds;
}

inline std::string TitleOf(const TZB_Task* task) {
    return task ? task->fTitle.toStdString() : std::string("none");
}

class SidePanelWindowFixture : public WindowTestBase {
public:
    // The seam is a member of the test, built after this base: only its address is kept here.
    explicit SidePanelWindowFixture(RulesSeam& rules)
        : WindowTestBase(Options{.uiObjects = true}), rulesSeam_(rules) {}

    void SetUp() override {
        using namespace Qt::StringLiterals;
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        SetLogSink([](const QString&) {});
        MainWindowSeams seams = Seams();
        seams.quitProgram = [](int) {};
        seams.askYesNo = [](QWidget*, const QString&, const QString&) { return true; };
        seams.rules = &rulesSeam_;
        forms_ = std::make_unique<AppForms>(std::move(seams));
        Window().FormShow();
        QObject::connect(Window().TaskList(), &QAbstractItemModel::modelReset, Window().TaskList(),
                         [this] { NoteCompletionDates(); });
        CurrentFilter = FilterActive;
        TZB_Group::CreateFast(u"GRP1"_s, u"Work"_s, u"red"_s, false, TaskStore);
        const char* titles[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta"};
        QStringList work{u"GRP1"_s};
        QStringList rest{u"GRP0"_s};
        for (int i = 0; i < 6; ++i) {
            TZB_TaskSettings values;
            values.Title = QString::fromLatin1(titles[i]);
            TZB_Task* task = TaskStore->CreateNewTask(values);
            if (i < 3)
                task->fGroupID = u"GRP1"_s;
            (i < 3 ? work : rest).append(task->fUID);
        }
        TaskStore->fMainList = work + rest;
        Window().resize(1400, 900);
        ASSERT_TRUE(ShowActive(Window()));
        Window().f_BuildFilter();
    }

    void TearDown() override {
        forms_.reset();
        WindowTestBase::TearDown();
        NowUseKanban = false;
        st_Kanban = false;
        AppClosing = false;
    }

    TfrmMain& Window() const { return forms_->Main(); }
    QListView* List() const { return Window().findChild<QListView*>(QStringLiteral("lstBoxTasks")); }
    TaskEditorPanel* Editor() const {
        return Window().findChild<TaskEditorPanel*>(QStringLiteral("pnlTaskEdit"));
    }

    static void Mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(type, at, target->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, modifiers);
        QCoreApplication::sendEvent(target, &event);
    }

    // A drag of the task's row as the user makes it: a press held until the drag starts (where
    // the list drags at all), the drop on the target's row, and the release. Answers whether the
    // press started a drag.
    bool DragRowOnto(TZB_Task* source, TZB_Task* target) {
        const int row = Window().TaskList()->RowOfTask(source);
        if (row < 0) {
            Window().f_TaskDragDrop(Window().TaskList()->RowOfTask(target), row);
            return false;
        }
        const QModelIndex index = List()->model()->index(row, 0);
        List()->scrollTo(index);
        const QPoint at = List()->visualRect(index).center();
        Mouse(List()->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        auto* drag = List()->findChild<ListDragWiring*>();
        const bool held = drag && drag->tmrMouseDown().isActive();
        if (held)
            QMetaObject::invokeMethod(&drag->tmrMouseDown(), "timeout");
        Window().f_TaskDragDrop(Window().TaskList()->RowOfTask(target),
                                Window().TaskList()->RowOfTask(source));
        Mouse(List()->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
        return held;
    }

    // A click on the group's header in the list: on its arrow, or a double click on the header
    // (whose first press selects it). Either folds or unfolds the section.
    void ClickGroupHeader(const TZB_Group* group, bool byArrow) const {
        const int row = Window().TaskList()->RowOfGroup(group);
        ASSERT_GE(row, 0) << "no header for " << group->fTitle.toStdString();
        const QRect rect = List()->visualRect(Window().TaskList()->index(row, 0));
        const QPoint at = byArrow ? TaskRowDelegate::GroupArrowRect(rect).center() : rect.center();
        Mouse(List()->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(List()->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
        if (!byArrow) {
            Mouse(List()->viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton);
            Mouse(List()->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton);
        }
    }

    // A click of the left button at a point of the screen, as the window system delivers it.
    void ClickAt(const QPoint& global, int afterMs) const {
        pointer::ClickThroughTheWindow(Window().windowHandle(), global, afterMs);
    }

    // A press on the list's empty area: nothing is selected, and the side panel hides (unless the
    // settings show). The list takes the panel's room back at once, though a window the run of a
    // task showed may hold the activation.
    void SelectNothing() const {
        Window().lstBoxTasksMouseDown(-1, Qt::LeftButton, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        pointer::Settle();
    }

    // Where the second click of a double click landed, and what it opened that a double click on
    // a row never opens.
    struct SecondClick {
        QWidget* landedOn = nullptr; // the widget under the pointer then, unless it is the list's
        std::string opened;          // a page, a popup, the attempts panel, a move of the focus
    };

    // A double click at `at` of the list through the window, well after any click before: the
    // first click, then `between`, then the second click, which the platform hands to whatever
    // stands under the pointer by then (the side panel the first click opened, say).
    SecondClick DoubleClickThroughTheWindow(QPoint at, const std::function<void()>& between) const {
        QWidget* viewport = List()->viewport();
        const QPoint global = viewport->mapToGlobal(at);
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QCursor::setPos(global);
        ClickAt(global, 2 * interval);
        between();
        SecondClick second;
        QWidget* under = Window().childAt(Window().mapFromGlobal(global));
        if (under && under != List() && !List()->isAncestorOf(under))
            second.landedOn = under;
        // The window's own: a window the run of a task shows may take the activation meanwhile.
        QWidget* focus = Window().focusWidget();
        const bool attempts = Window().f_CurrentPanel() == spAttTask;
        ClickAt(global, interval / 4);
        const QWidget* dim = Named("lyDialogBlack");
        if (dim && dim->isVisible())
            second.opened += "a page; ";
        if (QWidget* popup = QApplication::activePopupWidget())
            second.opened += "the popup " + popup->objectName().toStdString() + "; ";
        if (!attempts && Window().f_CurrentPanel() == spAttTask)
            second.opened += "the attempts panel; ";
        if (QWidget* now = Window().focusWidget(); now != focus)
            second.opened +=
                "the focus to " + (now ? now->objectName().toStdString() : std::string("nothing")) + "; ";
        return second;
    }

    QWidget* Named(const char* name) const { return Window().findChild<QWidget*>(QString::fromLatin1(name)); }

    // "Move to a group" in the task menu a right click opened, to `group`; false when the menu
    // does not offer it.
    bool MoveByTaskMenu(const TZB_Group* group) const {
        using namespace Qt::StringLiterals;
        auto* menu = Window().findChild<QMenu*>(u"ppTaskMain"_s);
        QAction* moveTo = menu ? menu->findChild<QAction*>(u"lbTaskMoveToGroup"_s) : nullptr;
        if (!moveTo || !moveTo->menu() || !moveTo->isEnabled())
            return false;
        const QString title = group->fTitle.isEmpty() ? lng_Group_DefaultGroup : group->fTitle;
        QAction* entry = nullptr;
        for (QAction* action : moveTo->menu()->actions())
            if (action->text() == title)
                entry = action;
        menu->close();
        if (!entry)
            return false;
        entry->trigger();
        return true;
    }

    // ---- the rows against a build ----

    // The rows the list shows, or the board's columns, each a header followed by its cards.
    std::vector<TaskListEntry> ShownRows() const {
        if (!Window().f_BoardInUse())
            return Window().TaskList()->Entries();
        std::vector<TaskListEntry> rows;
        for (BoardColumnWidget* column : KanbanView->View()->Columns()) {
            rows.push_back({TaskListEntryKind::GroupHeader, nullptr, column->Group(), {}});
            for (TZB_Task* task : column->Model()->Cards())
                rows.push_back({TaskListEntryKind::Task, task, column->Group(), {}});
        }
        return rows;
    }

    // What a build of the view on show would show now, from the store as it stands. A build also
    // takes completed tasks out of the order; the order is left as it was.
    std::vector<TaskListEntry> BuiltRows() const {
        const QStringList order = TaskStore->fMainList;
        std::vector<TaskListEntry> rows;
        if (Window().f_BoardInUse()) {
            for (const BoardColumn& column :
                 BuildBoard(*TaskStore, *CurrentFilter, Window().Search()).columns) {
                rows.push_back({TaskListEntryKind::GroupHeader, nullptr, column.group, {}});
                for (TZB_Task* task : column.cards)
                    rows.push_back({TaskListEntryKind::Task, task, column.group, {}});
            }
        } else {
            rows = BuildView(*TaskStore, *CurrentFilter, Window().Search(), Window().CompletedPage()).entries;
        }
        TaskStore->fMainList = order;
        return rows;
    }

    // Empty when the rows shown are those a build of the same view shows; otherwise both lists.
    // A row a build leaves out may stay until the next build (its task completed a moment ago, or
    // no longer let through by the view or the search), once, and in view 1 only in an open
    // section of its task's own group. In the completed view a task completed again since the
    // build keeps its row where it stood, although a build would place it by its new date.
    std::string RowsUnlikeABuild() const {
        const std::vector<TaskListEntry> shown = ShownRows();
        const std::vector<TaskListEntry> built = BuiltRows();
        QSet<const TZB_Task*> inBuild;
        for (const TaskListEntry& row : built)
            inBuild.insert(row.task);
        const bool sections = ViewOf(CurrentFilter) == TaskView::All;
        const bool board = Window().f_BoardInUse();
        const bool completedView = !board && ViewOf(CurrentFilter) == TaskView::Completed;
        QSet<const TZB_Task*> completedAgain;
        const QString prepared = Window().Search().PreparedText();
        std::vector<TaskListEntry> compared;
        QSet<const TZB_Task*> staying;
        const TZB_Group* section = nullptr;
        for (const TaskListEntry& row : shown) {
            if (row.kind == TaskListEntryKind::GroupHeader)
                section = row.group;
            if (completedView && row.task && inBuild.contains(row.task) &&
                completedAtBuild_.value(row.task) != row.task->fDT_Completed) {
                completedAgain.insert(row.task);
                continue;
            }
            const bool mayStay =
                row.kind == TaskListEntryKind::Task && row.task && !inBuild.contains(row.task) &&
                !staying.contains(row.task) &&
                ((row.task->fCompleted && ViewOf(CurrentFilter) != TaskView::Completed) ||
                 !CheckTaskForShowNow(*CurrentFilter, *row.task, Window().Search(), prepared)) &&
                (!sections ||
                 (section && section == TaskStore->GroupOf(*row.task) && (board || !section->fClosed)));
            if (mayStay)
                staying.insert(row.task);
            else
                compared.push_back(row);
        }
        std::vector<TaskListEntry> expected;
        for (const TaskListEntry& row : built)
            if (!completedAgain.contains(row.task))
                expected.push_back(row);
        DropBareMonthHeaders(compared);
        DropBareMonthHeaders(expected);
        const auto same = [](const TaskListEntry& a, const TaskListEntry& b) {
            return a.kind == b.kind && a.task == b.task &&
                   (a.kind != TaskListEntryKind::GroupHeader || a.group == b.group) &&
                   (a.kind != TaskListEntryKind::MonthHeader || a.text == b.text);
        };
        if (std::equal(compared.begin(), compared.end(), expected.begin(), expected.end(), same))
            return {};
        return "the rows shown are not those of a build of the same view\n  shown: " + RowTexts(shown) +
               "\n  built: " + RowTexts(built);
    }

    // The editor's status entry: completes its task or cancels the completion.
    void EditorStatusEntry() const {
        pointer::Click(Named("lnkEditTaskStatus"));
        auto* menu = Window().findChild<QMenu*>(QStringLiteral("ppEditTaskCompleted"));
        ASSERT_NE(menu, nullptr);
        QAction* entry = menu->findChild<QAction*>(QStringLiteral("lbTaskEditSetCompleted"));
        ASSERT_NE(entry, nullptr);
        menu->close();
        entry->trigger();
    }

    // The tasks' titles, sorted: a selection compared whatever its order.
    static QStringList Titles(const QList<TZB_Task*>& tasks) {
        QStringList titles;
        for (const TZB_Task* task : tasks)
            titles.append(task->fTitle);
        titles.sort();
        return titles;
    }

    // "[Work]" a group's header or column, "(2024, March)" a month's header, a task its title.
    static std::string RowTexts(const std::vector<TaskListEntry>& rows) {
        std::string texts;
        for (const TaskListEntry& row : rows) {
            if (!texts.empty())
                texts += ", ";
            switch (row.kind) {
            case TaskListEntryKind::GroupHeader:
                texts +=
                    "[" +
                    (row.group->fTitle.isEmpty() ? std::string("default") : row.group->fTitle.toStdString()) +
                    "]";
                break;
            case TaskListEntryKind::MonthHeader:
                texts += "(" + row.text.toStdString() + ")";
                break;
            case TaskListEntryKind::Task:
                texts += row.task->fTitle.toStdString() + (row.task->fCompleted ? " (done)" : "");
                break;
            }
        }
        return texts;
    }

private:
    // A month's header over rows that were all set aside goes with them.
    static void DropBareMonthHeaders(std::vector<TaskListEntry>& rows) {
        for (std::size_t at = rows.size(); at-- > 0;) {
            const bool bare = at + 1 == rows.size() || rows[at + 1].kind != TaskListEntryKind::Task;
            if (rows[at].kind == TaskListEntryKind::MonthHeader && bare)
                rows.erase(rows.begin() + std::ptrdiff_t(at));
        }
    }

    void NoteCompletionDates() {
        completedAtBuild_.clear();
        for (const auto& task : TaskStore->fItems)
            completedAtBuild_.insert(task.get(), task->fDT_Completed);
    }

    RulesSeam& rulesSeam_;
    std::unique_ptr<AppForms> forms_;
    QHash<const TZB_Task*, DateTime> completedAtBuild_;
};
