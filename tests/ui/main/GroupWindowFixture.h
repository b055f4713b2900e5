/*
 * Builds a test harness that opens a real main window through WindowTestBase, with every yes/no
 * prompt answered yes and quitting stubbed out. It then fills the task store with two groups and
 * five tasks, and writes the main list by hand so that view 1 shows them under GRP1, GRP2 and the
 * default header GRP0. When the window asks for a group title, the answer is read from nextTitle_,
 * so a test sets that field before opening a group page to choose the answer, or clears it to
 * cancel. Settings saves are recorded in queued_ instead of being written, and Queued checks
 * whether a kind was recorded. The helpers map identifiers to model rows, select rows through the
 * window's own mouse-down handler, and send real presses to the list viewport once ShowWindow has
 * laid it out.
 */
#pragma once

#include "ui/main/FrmMain.h"

#include "core/folders/AppPaths.h"
#include "core/log/Log.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/SaveSettingsKind.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "lang/Clock.h"
#include "ui/list/TaskListModel.h"

#include "tests/support/TestGuiApplication.h"
#include "tests/support/WindowTestBase.h"
#include "tests/ui/logic/list/TaskListFixture.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// A real main window on the real stores in a temporary folder, view 1 built over groups and
// tasks made in code: GRP1 holds T001 T002 T003, GRP2
// holds T004, the default group T005.
class GroupWindowFixture : public WindowTestBase {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        MainWindowSeams seams = Seams();
        // Every confirmation is answered yes, so tests reach the confirmed path without a dialog.
        seams.askYesNo = [](QWidget*, const QString&, const QString&) { return true; };
        seams.quitProgram = [](int) {};
        OpenWindow(std::move(seams));
        // The lambda reads nextTitle_ through this on each call, so changing the field later in a
        // test changes the answer.
        window_->SetGroupTitleAsker([this](QWidget*, const QString&) { return nextTitle_; });
        CurrentFilter = FilterActive;
        for (const char* uid : {"GRP1", "GRP2"})
            TZB_Group::CreateFast(QString::fromLatin1(uid), QString::fromLatin1(uid), QStringLiteral("red"),
                                  false, TaskStore);
        // Each position names a task's group: T001 to T003 go in GRP1, T004 in GRP2, and T005 gets
        // an empty group ID, which the main list shows after GRP0.
        const char* groups[] = {"GRP1", "GRP1", "GRP1", "GRP2", ""};
        for (int i = 0; i < 5; ++i) {
            TZB_TaskSettings values;
            values.UID = QStringLiteral("T00%1").arg(i + 1);
            values.Title = values.UID;
            TZB_Task* task = TaskStore->CreateNewTask(values);
            task->fGroupID = QString::fromLatin1(groups[i]);
        }
        // The order of headers and tasks that f_BuildFilter turns into rows comes from this list,
        // not from the order of creation.
        TaskStore->fMainList = Split("GRP1 T001 T002 T003 GRP2 T004 GRP0 T005");
        // From here on, any requested save is appended to queued_, including one requested by the
        // first build below.
        SetSettingsSaveHandler([this](TSaveSettings kind) { queued_.push_back(kind); });
        window_->f_BuildFilter();
    }

    void TearDown() override {
        WindowTestBase::TearDown();
        // Runs after the base teardown so that a test which switched to the board does not leave
        // the board mode on for the next test.
        NowUseKanban = false;
    }

    TZB_Task* Task(const char* uid) const { return TaskStore->GetTaskByUID(QString::fromLatin1(uid)); }
    TZB_Group* Group(const char* uid) const { return TaskStore->GetGroupByUID(QString::fromLatin1(uid)); }
    TaskListModel* Model() const { return window_->TaskList(); }
    QListView* List() const { return window_->findChild<QListView*>(QStringLiteral("lstBoxTasks")); }
    int Row(const char* uid) const {
        // An identifier starting with G is looked up as a group, anything else as a task; tests
        // expect -1 from RowOfTask for a task that has no row.
        return uid[0] == 'G' ? Model()->RowOfGroup(Group(uid)) : Model()->RowOfTask(Task(uid));
    }

    // The rows as text: "[GRP1]" for a header, the identifier for a task.
    QStringList ListRows() const {
        QStringList rows;
        for (int row = 0; row < Model()->rowCount(); ++row) {
            const TaskListEntry* entry = Model()->EntryAt(row);
            // An entry with a task is a task row; otherwise the entry is read as a group header.
            rows.append(entry->task ? entry->task->fUID
                                    : QLatin1Char('[') + entry->group->fUID + QLatin1Char(']'));
        }
        return rows;
    }
    QStringList SelectedRows() const {
        QStringList rows;
        for (int row = 0; row < Model()->rowCount(); ++row) {
            // Rows are reported in list order, not in the order they were selected.
            if (List()->selectionModel()->isSelected(Model()->index(row, 0)))
                rows.append(ListRows().at(row));
        }
        return rows;
    }
    void Select(const char* uids) {
        List()->clearSelection();
        for (const QString& uid : Split(uids))
            window_->lstBoxTasksMouseDown(Row(uid.toLatin1().constData()), Qt::LeftButton, true);
    }
    bool Queued(TSaveSettings kind) const {
        return std::find(queued_.begin(), queued_.end(), kind) != queued_.end();
    }

    void ShowWindow() {
        // visualRect only gives real positions once the list is shown and laid out; processEvents
        // lets the resize and show take effect first.
        window_->resize(900, 700);
        window_->show();
        QCoreApplication::processEvents();
    }
    // A press delivered to the list's viewport at the centre of a row.
    void PressRow(int row, Qt::MouseButton button) {
        // The position is relative to the viewport, which receives the event; the global position
        // is mapped from the same point.
        const QPoint at = List()->visualRect(Model()->index(row, 0)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, List()->viewport()->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(List()->viewport(), &press);
    }

    FakeClock clock_{*DateTime::FromParts(2024, 3, 12, 10, 0, 0)};
    ScopedClock scopedClock_{clock_};
    // Returned by the group title asker; an empty string makes the asker answer with nothing.
    QString nextTitle_ = QStringLiteral("Errands");
    // Every save kind requested since SetUp, in order, duplicates included.
    std::vector<TSaveSettings> queued_;
};
