#pragma once

#include "reports/SummaryFigures.h"
#include "ui/pages/DialogPage.h"

#include <array>

class QLabel;
class QListWidget;
class QPushButton;

// The summary ("lySvod"): where the time went today or yesterday, this month or last month, and
// the month per client and per category. Shown only; each build reads the store again.
class SummaryPage final : public DialogPage {
public:
    explicit SummaryPage(QWidget* page);

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {760, 520}; }
    QSize PageMargins() const override { return {140, 35}; }
    void SetLang() override;

    // Opening: the day tab, the current day.
    void Open();
    // Selects a tab (1 to 4) and builds it for the current period.
    void f_SelectSvodTab(int tab);
    // The period link: the previous day or month and back.
    void f_SvodLinkClick();
    // Builds a tab from the store.
    void f_SetSvod(int tab);
    void lstBoxSvodDblClick();

    const SummaryFigures& Figures() const { return figures_; }
    int SelectedTab() const { return tab_; }

    std::array<QPushButton*, 4> rctSvod{};
    QPushButton* fSvodLink1 = nullptr;
    QLabel* lblSvodT1 = nullptr;
    std::array<QLabel*, 3> lblSvodBlockData{};
    std::array<QLabel*, 3> lblSvodBlockDataText{};
    QLabel* lblSvodSubTitle = nullptr;
    QListWidget* lstBoxSvod = nullptr;

private:
    void ShowFigures();

    QWidget* page_;
    int tab_ = 1;
    int fSvodLinkTag = 0; // 0 the current day or month, 1 the previous one
    SummaryFigures figures_;
};
