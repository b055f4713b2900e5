#pragma once

#include <QString>

class QDateEdit;
class QHBoxLayout;
class QToolButton;
class QWidget;
class QuickPeriodMenu;

// The period controls of the report and charts pages.
struct PeriodFields {
    QDateEdit* first = nullptr;
    QDateEdit* last = nullptr;
    QToolButton* glyph = nullptr;
    QuickPeriodMenu* menu = nullptr;
};

// The locale's short date with the year in four digits ("1/5/1991", not "1/5/91").
QString LongYearDateFormat();

// Adds the period label (named `labelName`), the two date fields and the quick-period glyph to
// `row`, all children of `parent`. The glyph opens the quick-period menu; a chosen period fills the
// fields.
PeriodFields AddPeriodFields(QWidget* parent, QHBoxLayout* row, const QString& labelName);
