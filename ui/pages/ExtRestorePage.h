#pragma once

#include "ui/pages/DialogPage.h"

#include <QString>

#include <functional>

class QButtonGroup;
class QLabel;
class QRadioButton;
class TfrmForms;

// The emergency-restore page ("lyExtRestore"): keep the current data or bring back the emergency
// copy. It acts on "Apply" itself; "Cancel" leaves the copy to be offered at the next start.
class ExtRestorePage final : public DialogPage {
public:
    ExtRestorePage(TfrmForms& form, QWidget* page);

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {500, height_}; }
    bool ConfirmChecks() override;
    void SetLang() override;

    // Shows the time of the copy (`stamp` as yyyymmddhhnnss) with neither choice made.
    void Open(const QString& stamp);

    // The settings store's answer to the choice: -1 kept, 0 replaced (the program must restart),
    // 1 the copy is incomplete, 2 writing failed.
    std::function<int(bool replace)> whatDo;
    // Closes the main window once the copy replaced the data; it restarts the program.
    std::function<void()> closeProgram;

    QLabel* lblExtRestoreText = nullptr;
    QRadioButton* rbExtRestoreUseCurrent = nullptr;
    QRadioButton* rbExtRestoreReplace = nullptr;

private:
    void Refuse(const QString& text);
    void LayOut();

    TfrmForms& form_;
    QWidget* page_;
    QButtonGroup* group_ = nullptr;
    int height_ = 160;
};
