#pragma once

#include "ui/logic/pages/AttemptCheck.h"
#include "ui/pages/DialogPage.h"

class DurationEdit;
class QDateEdit;
class QLabel;
class QTimeEdit;
class TfrmForms;
class TZB_Attempt;
class TZB_Task;

// The attempt editor ("lyAtt"): length, date and start time of a new or an existing attempt of
// one task. The first button does nothing while the attempt runs into the next day (unless the
// edited attempt already did and keeps its length), ends later than now or collides with another
// attempt of that day; the reason stands on the page. A length text that is no length is refused
// with the callout. The length may exceed a day.
class AttemptPage final : public DialogPage {
public:
    AttemptPage(TfrmForms& form, QWidget* page);

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {500, 165}; }
    bool ConfirmChecks() override;
    void WriteResults(const QString& button) override;
    void Release() override;
    void SetLang() override;
    QWidget* NextInChain(QWidget* field) const override;

    // Fills the fields for `attempt` of `task` (a new attempt when null).
    void Open(TZB_Attempt* attempt, TZB_Task* task);
    // Checks the fields and writes the page's two lines. A length text that is no length is left
    // to ConfirmChecks: the lines then show no reading of it, and the result is None.
    AttemptProblem f_CheckAttempt();

    // The entered values: length and start in seconds, the day.
    int LengthSeconds() const;
    int StartSeconds() const;
    DateTime Date() const;

    DurationEdit* teAttValue = nullptr;
    QDateEdit* deAttDate = nullptr;
    QTimeEdit* teAttTime = nullptr;
    QLabel* lblAttWhatTime = nullptr;
    QLabel* lblAttNotMod = nullptr;

private:
    void teAttValueChange();

    TfrmForms& form_;
    QWidget* page_;
    QLabel* lblAttValue_ = nullptr;
    QLabel* lblAttDate_ = nullptr;
    QLabel* lblAttTime_ = nullptr;
    TZB_Task* fTaskEdit = nullptr;
    TZB_Attempt* fAttEdit = nullptr;
    bool filling_ = false; // the change handler stays quiet while the opener fills the fields
};
