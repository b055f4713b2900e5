#pragma once

// The real window with its forms, for the side panel's walk and route tests: group Work holds
// Alpha, Beta and Gamma, the default group Delta, Epsilon and Zeta; questions are answered "Yes"
// at once, and the rules go to the seam the test gives.
#include "core/rules/RulesSeam.h"
#include "core/settings/AppGlobals.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Group.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskSettings.h"
#include "ui/forms/AppForms.h"
#include "ui/list/ListDragWiring.h"
#include "ui/list/TaskListModel.h"
#include "ui/main/FrmMain.h"
#include "ui/panels/TaskEditorPanel.h"

#include "tests/support/ActiveWindow.h"
#include "tests/support/WindowTestBase.h"

#include <QCoreApplication>
#include <QListView>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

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

private:
    RulesSeam& rulesSeam_;
    std::unique_ptr<AppForms> forms_;
};
