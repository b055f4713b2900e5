/*
 * Builds the plan-and-limit page: a date and time for the planned completion and an "hh:mm" field
 * for the time limit, each behind a check box that enables its field. Open fills the fields with
 * the given values or with defaults, and can hide one row, moving the limit row up. PlanValue and
 * LimitValue read the fields back as zero for a switched-off row. ConfirmChecks refuses a limit
 * text that does not parse, and WriteResults copies both values only for button "1". NextInChain
 * skips disabled or hidden fields.
 */
#include "ui/pages/LimitsPage.h"

#include "core/text/DateHelpers.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"
#include "ui/logic/pages/TimeLimitText.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTimeEdit>

#include <initializer_list>
#include <utility>

namespace {

constexpr int kFieldWidth = 130;
constexpr int kFieldHeight = 30;
constexpr int kCheckWidth = 24;

// Labels are 20 pixels tall and vertically centred; align sets only the horizontal part.
QLabel* Caption(QWidget* page, int x, int y, int width, Qt::Alignment align = Qt::AlignLeft) {
    auto* label = new QLabel(page);
    label->setGeometry(x, y, width, 20);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

// A row caption, right-aligned against the fields and wrapped when the language needs two lines.
QLabel* RowCaption(QWidget* page, int y) {
    // Resized to 40 pixels after creation, so a wrapped caption has room for two lines.
    QLabel* label = Caption(page, 8, y, 150, Qt::AlignRight);
    label->setWordWrap(true);
    label->resize(150, 40);
    return label;
}

// The box in front of a field that switches its value off.
QCheckBox* SwitchBox(QWidget* page, const QString& name, int x, int y) {
    auto* box = new QCheckBox(page);
    box->setObjectName(name);
    // The box is as tall as the fields, so it lines up with them.
    box->setGeometry(x, y, kCheckWidth, kFieldHeight);
    return box;
}

QDate DateOf(DateTime value) {
    // Keeps only the date part; the time of day is dropped.
    return QDate(value.Year(), value.Month(), value.Day());
}

DateTime FromQDate(const QDate& date) {
    // If FromParts rejects the parts, this falls back to the zero DateTime.
    return DateTime::FromParts(date.year(), date.month(), date.day()).value_or(DateTime());
}

} // namespace

LimitsPage::LimitsPage(TfrmForms& form, QWidget* page) : form_(form), page_(page) {
    page_->resize(PageSize());
    lblLimitPlanTxt_ = RowCaption(page_, 44);
    lblLimitPlanDate_ = Caption(page_, 186, 24, kFieldWidth);
    lblLimitPlanTime_ = Caption(page_, 342, 24, kFieldWidth);
    lblLimitTimeTxt_ = RowCaption(page_, 116);
    lblLimitTimeValue_ = Caption(page_, 186, 96, kFieldWidth);

    cbLimitPlanTo = SwitchBox(page_, QStringLiteral("cbLimitPlanTo"), 186, 48);
    deLimitPlanTo = new QDateEdit(page_);
    deLimitPlanTo->setObjectName(QStringLiteral("deLimitPlanTo"));
    deLimitPlanTo->setCalendarPopup(true);
    // The date field starts after its check box and is narrowed by the box's width, so box and
    // field together span kFieldWidth: 24 + 106 = 130.
    deLimitPlanTo->setGeometry(186 + kCheckWidth, 48, kFieldWidth - kCheckWidth, kFieldHeight);

    teLimitPlanTo = new QTimeEdit(page_);
    teLimitPlanTo->setObjectName(QStringLiteral("teLimitPlanTo"));
    // Shows hours and minutes only; seconds set from the plan are kept but not shown.
    teLimitPlanTo->setDisplayFormat(QStringLiteral("HH:mm"));
    teLimitPlanTo->setGeometry(342, 48, kFieldWidth, kFieldHeight);

    cbLimitTime = SwitchBox(page_, QStringLiteral("cbLimitTime"), 186, 120);
    deLimitTime = new QLineEdit(page_);
    deLimitTime->setObjectName(QStringLiteral("deLimitTime"));
    // Five characters hold exactly "hh:mm".
    deLimitTime->setMaxLength(5);
    deLimitTime->setPlaceholderText(QStringLiteral("hh:mm"));
    deLimitTime->setGeometry(186 + kCheckWidth, 120, kFieldWidth - kCheckWidth, kFieldHeight);

    QObject::connect(cbLimitPlanTo, &QCheckBox::toggled, page_, [this] { deLimitPlanToCheckChanged(); });
    QObject::connect(cbLimitTime, &QCheckBox::toggled, page_, [this] { LimitCheckChanged(); });
    QObject::connect(deLimitTime, &QLineEdit::textEdited, page_,
                     [this] { TfrmForms::SetValidStyle(deLimitTime, true); });
    for (QWidget* field : {static_cast<QWidget*>(deLimitPlanTo), static_cast<QWidget*>(teLimitPlanTo),
                           static_cast<QWidget*>(deLimitTime)})
        form_.WatchKeys(field);
}

void LimitsPage::SetLang() {
    lblLimitPlanTxt_->setText(lng_frmDlg_lblLimitPlanTxt);
    lblLimitTimeTxt_->setText(lng_frmDlg_lblLimitTimeTxt);
    lblLimitPlanDate_->setText(lib_lng_Edit_Date);
    lblLimitPlanTime_->setText(lib_lng_Edit_Time);
    lblLimitTimeValue_->setText(lib_lng_Edit_Time);
}

void LimitsPage::Open(DateTime plan, int limitMinutes, std::optional<SeveralTasksField> only) {
    SetLang();
    ShowFields(only);
    TfrmForms::SetValidStyle(deLimitTime, true);
    // The date field stays enabled whatever its box shows; only the time field follows the box.
    deLimitPlanTo->setEnabled(true);
    // A zero plan and a 0 limit open with their boxes off.
    cbLimitPlanTo->setChecked(!plan.IsZero());
    cbLimitTime->setChecked(limitMinutes != 0);
    if (!plan.IsZero()) {
        deLimitPlanTo->setDate(DateOf(plan));
        teLimitPlanTo->setTime(QTime(plan.Hour(), plan.Minute(), plan.Second()));
    } else {
        // With no plan, tomorrow at 12:00 is offered.
        deLimitPlanTo->setDate(DateOf(CurrentClock().Now().AddDays(1)));
        teLimitPlanTo->setTime(QTime(12, 0, 0));
    }
    // The field always holds a value, 30 minutes when there is no limit, so switching the box on
    // offers it.
    deLimitTime->setText(TimeLimitToText(limitMinutes != 0 ? limitMinutes : 30));
    // setChecked emits toggled only on a change, so both handlers are called here to make the
    // enabled states match the boxes in every case.
    deLimitPlanToCheckChanged();
    LimitCheckChanged();
}

void LimitsPage::ShowFields(std::optional<SeveralTasksField> only) {
    // With no `only`, both rows are shown.
    const bool plan = !only || *only == SeveralTasksField::Plan;
    const bool limit = !only || *only == SeveralTasksField::Limit;
    for (QWidget* part :
         std::initializer_list<QWidget*>{lblLimitPlanTxt_, lblLimitPlanDate_, lblLimitPlanTime_,
                                         cbLimitPlanTo, deLimitPlanTo, teLimitPlanTo})
        part->setVisible(plan);
    // The limit alone takes the plan's place at the top of the page.
    const int shift = plan ? 0 : -72;
    // Fixed base positions with a shift of -72 move the limit caption from 116 to 44 and its box
    // and field from 120 to 48, the plan row's places.
    const std::pair<QWidget*, int> limitParts[] = {
        {lblLimitTimeTxt_, 116}, {lblLimitTimeValue_, 96}, {cbLimitTime, 120}, {deLimitTime, 120}};
    for (const auto& [part, y] : limitParts) {
        // Positions come from the table, not from the current ones, so an earlier shifted opening
        // does not add up.
        part->move(part->x(), y + shift);
        part->setVisible(limit);
    }
}

void LimitsPage::deLimitPlanToCheckChanged() {
    teLimitPlanTo->setEnabled(cbLimitPlanTo->isChecked());
}

void LimitsPage::LimitCheckChanged() {
    deLimitTime->setEnabled(cbLimitTime->isChecked());
    // Switching the box also clears any refused styling on the field.
    TfrmForms::SetValidStyle(deLimitTime, true);
}

DateTime LimitsPage::PlanValue() const {
    if (!cbLimitPlanTo->isChecked())
        return {};
    const QTime time = teLimitPlanTo->time();
    // Time of day as milliseconds from midnight: 13:30 is 48600 seconds, 48,600,000 ms, which is
    // then joined to the chosen date.
    const DateTime timeOfDay =
        DateTime::FromMs(static_cast<std::int64_t>(QTime(0, 0).secsTo(time)) * DateTime::MsPerSecond);
    return CombineDateTime(FromQDate(deLimitPlanTo->date()), timeOfDay);
}

std::optional<int> LimitsPage::LimitValue() const {
    if (!cbLimitTime->isChecked())
        return 0;
    // Empty when TimeLimitFromText does not accept the text; ConfirmChecks refuses that case.
    return TimeLimitFromText(deLimitTime->text());
}

bool LimitsPage::ConfirmChecks() {
    // Only the limit can be refused; the plan always passes, and a switched-off limit passes as 0.
    if (!LimitValue()) {
        form_.RefuseValue(deLimitTime);
        return false;
    }
    TfrmForms::SetValidStyle(deLimitTime, true);
    return true;
}

void LimitsPage::WriteResults(const QString& button) {
    // Only button "1" counts as OK; other buttons leave the plan and limit results as they were.
    DialogResultOK = button == QStringLiteral("1");
    if (!DialogResultOK)
        return;
    DialogResultPlanDT = PlanValue();
    DialogResultInt = LimitValue().value_or(0);
}

QWidget* LimitsPage::NextInChain(QWidget* field) const {
    // A switched-off field is passed over.
    QWidget* const chain[] = {deLimitPlanTo, teLimitPlanTo, deLimitTime, form_.btnOne()};
    // found turns true after the given field, and the first enabled, visible widget after it is
    // returned. From deLimitPlanTo with the plan box off, the disabled time field is skipped, so
    // deLimitTime is next if enabled, else btnOne. A field not in the chain gives nullptr.
    bool found = false;
    for (QWidget* next : chain) {
        if (found && next->isEnabled() && !next->isHidden())
            return next;
        found = found || next == field;
    }
    return nullptr;
}
