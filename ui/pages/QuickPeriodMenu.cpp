/*
 * Builds the eight quick-period entries as checkable actions and keeps each entry's kind in the
 * action's data. Choose turns the triggered action into a ReportPeriod and emits periodChosen.
 * ToggleUnder refreshes the check marks from the page's date fields before the menu opens. The
 * all-time entry has no rule of its own, so its period is remembered in allTime_ when chosen, and
 * it is marked only while the fields still hold exactly that period.
 */
#include "ui/pages/QuickPeriodMenu.h"

#include "core/store/ProcessObjects.h"
#include "core/store/TaskStore.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/controls/PopupToggle.h"
#include "ui/logic/pages/ReportChooser.h"

#include <QDate>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Kind of the all-time entry; it sits outside the QuickPeriod values, so it can share the action
// data with them.
constexpr int kAllTime = -1;

struct EntryDef {
    const char* name;
    int kind; // a QuickPeriod, or kAllTime
};

const EntryDef kEntries[] = {
    {"glyFilterFull", kAllTime},
    {"glyFilterNow", int(QuickPeriod::ThisMonth)},
    {"glyFilterMonth1", int(QuickPeriod::LastMonth)},
    {"glyFilterMonth3", int(QuickPeriod::ThreeMonths)},
    {"glyFilterMonth6", int(QuickPeriod::SixMonths)},
    {"glyFilterMonth12", int(QuickPeriod::TwelveMonths)},
    {"glyReportFilterThisYear", int(QuickPeriod::ThisYear)},
    {"glyReportFilterPrevYear", int(QuickPeriod::LastYear)},
};

// Spans the store's whole period in whole days; with no store, or when either end is zero, the
// period is today alone.
ReportPeriod AllTime() {
    DateTime first;
    DateTime last;
    if (TaskStore)
        TaskStore->GetFullPeriod(first, last);
    if (first.IsZero() || last.IsZero())
        return ReportPeriod::WholeDays(CurrentClock().Now(), CurrentClock().Now());
    return ReportPeriod::WholeDays(first, last);
}

} // namespace

// Fields holding the 1st and the 31st give 00:00:00 of the 1st up to 23:59:59 of the 31st. A date
// that FromParts rejects becomes today, at the same end.
ReportPeriod FieldsPeriod(const QDate& first, const QDate& last) {
    const auto from = DateTime::FromParts(first.year(), first.month(), first.day());
    const auto to = DateTime::FromParts(last.year(), last.month(), last.day());
    const DateTime now = CurrentClock().Now();
    return {from.value_or(now).StartOfDay(), to.value_or(now).StartOfDay().AddDays(1).AddSeconds(-1)};
}

// The entries' order here decides the menu order and must match the texts array in SetLang.
QuickPeriodMenu::QuickPeriodMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(u"ppReportFilter"_s);
    for (const EntryDef& entry : kEntries) {
        QAction* action = addAction(QString());
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setData(entry.kind);
        action->setCheckable(true);
        // Separators between the four groups: all time, the months, this year, last year.
        if (entry.kind == kAllTime || entry.kind == int(QuickPeriod::TwelveMonths) ||
            entry.kind == int(QuickPeriod::ThisYear))
            addSeparator();
    }
    // A single handler serves every entry, because the triggered action carries its own kind.
    connect(this, &QMenu::triggered, this, &QuickPeriodMenu::Choose);
    SetLang();
}

void QuickPeriodMenu::SetLang() {
    // Paired with kEntries by position, so both arrays must keep the same eight items in the same
    // order.
    const QString* texts[] = {&lng_frmReport_ppPeriodFull,      &lng_frmReport_ppPeriodMonth,
                              &lng_frmReport_ppPeriodPrevMonth, &lng_frmReport_ppPeriodThreeMonth,
                              &lng_frmReport_ppPeriodSixMonth,  &lng_frmReport_ppPeriodTwelveMonth,
                              &lng_frmReport_ppPeriodYear,      &lng_frmReport_ppPeriodLastYear};
    int i = 0;
    for (const EntryDef& entry : kEntries)
        Entry(QString::fromLatin1(entry.name))->setText(*texts[i++]);
    setToolTip(lng_frmHint_PeriodTemplate);
}

void QuickPeriodMenu::ToggleUnder(QWidget* button, const QDate& first, const QDate& last) {
    // Marks are recomputed only when the menu is about to open; a click that closes it leaves them
    // untouched.
    if (!isVisible())
        UpdateMarks(FieldsPeriod(first, last));
    TogglePopupUnder(this, button);
}

QAction* QuickPeriodMenu::Entry(const QString& name) const {
    return findChild<QAction*>(name);
}

// The marks are set one by one rather than through an exclusive group, so at most one entry ends
// up checked and none at all when nothing matches.
void QuickPeriodMenu::UpdateMarks(const ReportPeriod& fields) {
    const std::optional<QuickPeriod> match =
        MatchingQuickPeriod(fields.first, fields.last, CurrentClock().Now());
    // A quick period that matches wins over all time. All time also needs a period given earlier,
    // since allTime_ starts zero until Choose sets it.
    const bool allTime =
        !match && !allTime_.first.IsZero() && allTime_.first == fields.first && allTime_.last == fields.last;
    for (QAction* action : actions()) {
        if (action->isSeparator())
            continue;
        const int kind = action->data().toInt();
        action->setChecked(kind == kAllTime ? allTime : (match && int(*match) == kind));
    }
}

void QuickPeriodMenu::Choose(QAction* action) {
    const int kind = action->data().toInt();
    ReportPeriod period;
    if (kind == kAllTime) {
        period = AllTime();
        allTime_ = period;
    } else {
        // Quick periods are worked out afresh on each choice, so they follow the current clock.
        period = QuickReportPeriod(QuickPeriod(kind));
    }
    emit periodChosen(period);
}
