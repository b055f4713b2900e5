#pragma once

#include "ui/pages/DialogPage.h"

#include <QString>

#include <functional>

class QDateEdit;
class QPoint;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
class QuickPeriodMenu;
struct ReportChoice;

// The report chooser ("lyReport"): ten reports, a period of two date fields with the quick
// periods, for the client and category reports the chosen item, and whether the finished file
// opens at once. Prepare asks for the target and tells the outcome in a popup.
class ReportPage final : public DialogPage {
public:
    explicit ReportPage(QWidget* page);
    ~ReportPage() override;

    QWidget* PageWidget() const override { return page_; }
    QSize PageSize() const override { return {640, 430}; }
    QSize PageMargins() const override { return {200, 70}; }
    void SetLang() override;

    // Opening: this month, the blank client and category, the first row selected.
    void Open();
    // Shows the chosen client and category under their rows; an item that is gone falls back to
    // the blank one.
    void f_UpdateReportData();
    // The item the chooser returned for the client row (or the category row).
    void SetValue(bool client, const QString& uid);
    void btnReportDoClick();
    // Opens the chooser for the client row (or the category row), with the row's item chosen.
    void ChooseValue(bool client);
    // Back from the chooser: the row the user was on is selected again and has the focus.
    void ComeBack();

    QString ReportClient() const { return fReportClient; }
    QString ReportCategory() const { return fReportCategory; }

    // Seams: the save dialog (an empty answer cancels) and the chooser opener.
    std::function<QString()> askTargetFile;
    std::function<void(int kind, const QString& current)> openChooser;
    std::function<void()> closePage;

    QListWidget* lstBoxReport = nullptr;
    QDateEdit* deReport1 = nullptr;
    QDateEdit* deReport2 = nullptr;
    QToolButton* glyReportFilter = nullptr;
    QToolButton* glyReportAutoOpen = nullptr;
    QPushButton* btnReportDo = nullptr;
    QPushButton* btnReportClose = nullptr;
    QuickPeriodMenu* ppReportFilter = nullptr;
    QMenu* ppReportMenu = nullptr;

private:
    void BuildRows();
    void ShowRowMenu(const QPoint& at);
    void ShowPeriod(const ReportChoice& choice);
    QString DefaultTargetFile() const;

    QWidget* page_;
    QString fReportClient;
    QString fReportCategory;
    int returnRow_ = 0; // the row selected when the chooser opened
};
