/*
 * Adds a caption, two date fields and a small button to a row. The button toggles a quick-period
 * menu under it, seeded with the current dates, and a period chosen in the menu is written into
 * both fields. The returned struct holds the widgets and the menu.
 */
#include "ui/pages/PeriodFields.h"

#include "ui/pages/QuickPeriodMenu.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Fixed, so that the fields are equally tall on every page: under a style sheet a date field asks
// for a pixel less than without one.
constexpr int kDateWidth = 130;
constexpr int kDateHeight = 22;

QDate QDateOf(DateTime value) {
    return QDate(value.Year(), value.Month(), value.Day());
}

} // namespace

QString LongYearDateFormat() {
    // Takes the locale's short date format and widens a two-digit year, so "dd.MM.yy" becomes
    // "dd.MM.yyyy"; a format that already has "yyyy" is left alone.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(u"yyyy"_s))
        format.replace(u"yy"_s, u"yyyy"_s);
    return format;
}

PeriodFields AddPeriodFields(QWidget* parent, QHBoxLayout* row, const QString& labelName) {
    auto* label = new QLabel(parent);
    label->setObjectName(labelName);
    row->addWidget(label);
    PeriodFields fields;
    fields.first = new QDateEdit(parent);
    fields.first->setObjectName(u"deReport1"_s);
    fields.last = new QDateEdit(parent);
    fields.last->setObjectName(u"deReport2"_s);
    for (QDateEdit* field : {fields.first, fields.last}) {
        field->setCalendarPopup(true);
        field->setDisplayFormat(LongYearDateFormat());
        field->setFixedSize(kDateWidth, kDateHeight);
        row->addWidget(field);
    }
    fields.menu = new QuickPeriodMenu(parent);
    fields.glyph = new QToolButton(parent);
    fields.glyph->setObjectName(u"glyReportFilter"_s);
    fields.glyph->setText(u"…"_s);
    fields.glyph->setCursor(Qt::PointingHandCursor);
    row->addWidget(fields.glyph);

    // The lambda copies the struct, and with it the widget pointers, so it does not depend on the
    // returned value staying alive.
    QObject::connect(fields.glyph, &QToolButton::clicked, parent, [fields] {
        fields.menu->ToggleUnder(fields.glyph, fields.first->date(), fields.last->date());
    });
    QObject::connect(fields.menu, &QuickPeriodMenu::periodChosen, parent,
                     [fields](const ReportPeriod& period) {
                         // Only the date part of each end of the period reaches the fields.
                         fields.first->setDate(QDateOf(period.first));
                         fields.last->setDate(QDateOf(period.last));
                     });
    return fields;
}
