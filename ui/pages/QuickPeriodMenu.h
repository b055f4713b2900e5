#pragma once

#include "reports/ReportPeriod.h"

#include <QMenu>

class QAction;
class QDate;

// The quick-period menu of the report and charts pages: all the time, this and last month,
// three, six and twelve months, this and last year. Before it opens it marks the period the date
// fields hold exactly; a chosen entry reports its period.
class QuickPeriodMenu final : public QMenu {
    Q_OBJECT
public:
    explicit QuickPeriodMenu(QWidget* parent);

    // The texts in the language in use.
    void SetLang();
    // Marks the entry whose period is exactly [first, last]; all the time only when it is what the
    // menu gave last.
    void UpdateMarks(const ReportPeriod& fields);
    // The period button's click: closes the menu when it is open, otherwise marks the period the
    // date fields hold and opens the menu under `button`.
    void ToggleUnder(QWidget* button, const QDate& first, const QDate& last);
    // The entry's action, by its control name ("glyFilterNow", "glyFilterFull", ...).
    QAction* Entry(const QString& name) const;

signals:
    void periodChosen(const ReportPeriod& period);

private:
    void Choose(QAction* action);

    ReportPeriod allTime_; // the all-time period last given, for its mark
};

// The period from the first moment of `first`'s day to the last moment of `last`'s day, as the two
// date fields of a page mean it.
ReportPeriod FieldsPeriod(const QDate& first, const QDate& last);
