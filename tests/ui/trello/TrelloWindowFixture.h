#pragma once

#include "core/store/Notifier.h"
#include "core/tasks/TaskFilter.h"
#include "online/TrelloClient.h"
#include "ui/forms/AppForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/main/FrmMain.h"

#include "tests/support/RecordingNotifier.h"
#include "tests/support/WindowTestBase.h"

#include <memory>

// The program's window with its dialog pages and its own Trello client, its notices recorded.
// A fixture opens the window with OpenForms in its SetUp, after this SetUp.
class TrelloWindowFixture : public WindowTestBase {
protected:
    using WindowTestBase::WindowTestBase;

    void SetUp() override {
        ResetDialogState();
        ASSERT_NO_FATAL_FAILURE(WindowTestBase::SetUp());
        SetCurrentNotifier(&notifier_);
    }

    void TearDown() override {
        forms_.reset();
        SetCurrentNotifier(nullptr);
        WindowTestBase::TearDown();
        ResetDialogState();
    }

    // Shows the window on `seams`, listing the active tasks.
    void OpenForms(MainWindowSeams seams) {
        forms_ = std::make_unique<AppForms>(std::move(seams));
        Window().FormShow();
        Window().show();
        CurrentFilter = FilterActive;
    }

    TfrmMain& Window() const { return forms_->Main(); }
    TQVL_Trello& Client() const { return *Window().TrelloClientOfWindow(); }

    RecordingNotifier notifier_;
    std::unique_ptr<AppForms> forms_;
};
