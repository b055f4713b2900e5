#pragma once

#include "core/folders/AppPaths.h"
#include "core/log/Log.h"
#include "core/settings/Settings.h"
#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskFilter.h"
#include "core/tasks/TaskSettings.h"
#include "lang/BuiltinLanguage.h"
#include "ui/list/TaskListModel.h"
#include "ui/main/FrmMain.h"
#include "ui/main/UiProcessObjects.h"

#include "tests/support/TestGuiApplication.h"
#include "tests/support/TestWindowSeams.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace TestWindow {

// A task made in code and appended to the main order, as the user's new tasks are.
inline TZB_Task* AddListedTask(const QString& title) {
    TZB_TaskSettings values;
    values.Title = title;
    TZB_Task* task = TaskStore->CreateNewTask(values);
    TaskStore->fMainList.append(task->fUID);
    return task;
}

// Builds the window's list over tasks made in code, which sit under the default group.
inline void BuildList(TfrmMain& window) {
    if (!TaskStore->fMainList.contains(QStringLiteral("GRP0")))
        TaskStore->fMainList.prepend(QStringLiteral("GRP0"));
    window.f_BuildFilter();
}

// Types `title` into the new-task field and presses Enter there.
inline void EnterNewTask(TfrmMain& window, const QString& title) {
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("edNewTaskTitle"));
    ASSERT_NE(field, nullptr);
    field->setText(title);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &enter);
}

// The link area of the task editor's row with this tag; null when it has none.
inline QWidget* EditorLink(const QWidget& editor, int tag) {
    for (QWidget* widget : editor.findChildren<QWidget*>())
        if (widget->property("Tag").isValid() && widget->property("Tag").toInt() == tag)
            return widget;
    return nullptr;
}

} // namespace TestWindow

// The process state a real main window needs, on the real stores inside a temporary folder:
// English texts, the process objects, the global settings and a data folder that skips the
// first-run wizard. Fixtures add their own seams and open the window (or the forms) themselves;
// those that own more than window_ reset it in their TearDown before calling this one.
class WindowTestBase : public GuiApplicationFirst, public ::testing::Test {
protected:
    struct Options {
        bool uiObjects = false; // the view links and the board live among the ui process objects
    };

    WindowTestBase() = default;
    explicit WindowTestBase(Options options) : options_(options) {}

    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetAppDataRoot(dir_.filePath(QStringLiteral("appdata")));
        SetAppTextsEn();
        objects_.emplace();
        if (options_.uiObjects)
            uiObjects_.emplace();
        TQVL_Settings::CreateGlobal();
        ASSERT_TRUE(TestWindow::PrepareDataFolder(dir_));
    }

    void TearDown() override {
        window_.reset();
        TQVL_Settings::FreeGlobal();
        uiObjects_.reset();
        objects_.reset();
        SetLogSink({});
        SetAppDataRoot(QString());
        SetAppTextsEn();
        CurrentFilter = nullptr;
    }

    MainWindowSeams Seams() const { return TestWindow::Seams(dir_); }
    TfrmMain& OpenWindow(MainWindowSeams seams) {
        window_ = std::make_unique<TfrmMain>(std::move(seams));
        return *window_;
    }
    TfrmMain& OpenWindow() { return OpenWindow(Seams()); }

    // The titles of the task rows on screen, headers left out.
    QStringList ShownTasks() const {
        QStringList titles;
        const TaskListModel* rows = window_->TaskList();
        for (int row = 0; row < rows->rowCount(); ++row) {
            const QModelIndex index = rows->index(row, 0);
            if (index.data(TaskListModel::TaskRole).value<TZB_Task*>())
                titles.append(index.data().toString());
        }
        return titles;
    }

    QTemporaryDir dir_;
    std::optional<ScopedProcessObjects> objects_;
    std::optional<ScopedUiProcessObjects> uiObjects_;
    std::unique_ptr<TfrmMain> window_;

private:
    Options options_;
};
