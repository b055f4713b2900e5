#pragma once

#include "lang/DateTime.h"
#include "ui/logic/panels/SeveralTasksOps.h"
#include "ui/pages/DialogPage.h"

#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimeEdit;
class TfrmForms;

// The plan and limit page ("lyLimits"): a task's planned completion date and time and its time
// limit, each with a box that switches it off. The limit is entered as "hh:mm" (hours 0 to 99);
// any other text is refused when the page is confirmed.
class LimitsPage final : public DialogPage {
public:
    LimitsPage(TfrmForms& form, QWidget* page);

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {500, 190}; }
    bool ConfirmChecks() override;
    void WriteResults(const QString& button) override;
    void SetLang() override;
    QWidget* NextInChain(QWidget* field) const override;

    // Fills the fields: `plan` zero for none (tomorrow at noon offered), `limitMinutes` 0 for
    // none (half an hour offered). With `only`, the page shows that field alone: the other one is
    // not what the page was opened to change.
    void Open(DateTime plan, int limitMinutes, std::optional<SeveralTasksField> only = std::nullopt);

    // The entered plan (zero while its box is off) and limit in minutes (0 while its box is off,
    // empty when the text is no limit).
    DateTime PlanValue() const;
    std::optional<int> LimitValue() const;

    QCheckBox* cbLimitPlanTo = nullptr;
    QDateEdit* deLimitPlanTo = nullptr;
    QTimeEdit* teLimitPlanTo = nullptr;
    QCheckBox* cbLimitTime = nullptr;
    QLineEdit* deLimitTime = nullptr;

private:
    void deLimitPlanToCheckChanged();
    void LimitCheckChanged();
    void ShowFields(std::optional<SeveralTasksField> only);

    TfrmForms& form_;
    QWidget* page_;
    QLabel* lblLimitPlanTxt_ = nullptr;
    QLabel* lblLimitPlanDate_ = nullptr;
    QLabel* lblLimitPlanTime_ = nullptr;
    QLabel* lblLimitTimeTxt_ = nullptr;
    QLabel* lblLimitTimeValue_ = nullptr;
};
