#include "ui/pages/AttemptPage.h"

#include "core/tasks/Attempt.h"
#include "core/text/DateHelpers.h"
#include "lang/Clock.h"
#include "lang/LangTexts.h"
#include "ui/controls/DateTimeTyping.h"
#include "ui/controls/DurationEdit.h"
#include "ui/controls/WidgetOpacity.h"
#include "ui/forms/FrmForms.h"
#include "ui/logic/pages/DialogState.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTimeEdit>

#include <algorithm>

namespace {

constexpr int kLastSecondOfDay = 86399;
constexpr int kNewAttemptSeconds = 5 * 60;

QLabel* FieldLabel(QWidget* page, int x, int y) {
    auto* label = new QLabel(page);
    label->setGeometry(x, y, 130, 20);
    return label;
}

QTimeEdit* TimeField(QWidget* page, const QString& name, int x) {
    auto* field = new QTimeEdit(page);
    field->setObjectName(name);
    field->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    field->setGeometry(x, 48, 130, 30);
    return field;
}

int SecondsOf(const QTime& time) {
    return QTime(0, 0).secsTo(time);
}

QTime TimeOfSeconds(int seconds) {
    return QTime(0, 0).addSecs(std::clamp(seconds, 0, kLastSecondOfDay));
}

} // namespace

AttemptPage::AttemptPage(TfrmForms& form, QWidget* page) : form_(form), page_(page) {
    page_->resize(PageSize());
    lblAttValue_ = FieldLabel(page_, 30, 24);
    lblAttDate_ = FieldLabel(page_, 186, 24);
    lblAttTime_ = FieldLabel(page_, 342, 24);

    // The length is no clock time: an attempt kept whole over a night's sleep runs past 23:59:59.
    teAttValue = new DurationEdit(page_);
    teAttValue->setObjectName(QStringLiteral("teAttValue"));
    teAttValue->setGeometry(30, 48, 130, 30);
    deAttDate = new QDateEdit(page_);
    deAttDate->setObjectName(QStringLiteral("deAttDate"));
    deAttDate->setCalendarPopup(true);
    deAttDate->setGeometry(186, 48, 130, 30);
    teAttTime = TimeField(page_, QStringLiteral("teAttTime"), 342);
    TypeOverWholeDateTime(deAttDate);
    TypeOverWholeDateTime(teAttTime);

    lblAttWhatTime = new QLabel(page_);
    lblAttWhatTime->setGeometry(32, 90, 438, 20);
    lblAttNotMod = new QLabel(page_);
    lblAttNotMod->setGeometry(32, 114, 438, 39);
    lblAttNotMod->setWordWrap(true);
    lblAttNotMod->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetWidgetOpacity(lblAttNotMod, 0.6);

    QObject::connect(teAttValue, &DurationEdit::LengthChanged, page_, [this] { teAttValueChange(); });
    QObject::connect(teAttValue, &DurationEdit::TextTyped, page_,
                     [this] { TfrmForms::SetValidStyle(teAttValue, true); });
    QObject::connect(teAttTime, &QTimeEdit::timeChanged, page_, [this] { teAttValueChange(); });
    QObject::connect(deAttDate, &QDateEdit::dateChanged, page_, [this] { teAttValueChange(); });
    for (QWidget* field : {static_cast<QWidget*>(teAttValue), static_cast<QWidget*>(deAttDate),
                           static_cast<QWidget*>(teAttTime)})
        form_.WatchKeys(field);
}

void AttemptPage::SetLang() {
    lblAttValue_->setText(lng_frmDlg_AttEditorValue);
    lblAttDate_->setText(lib_lng_Edit_Date);
    lblAttTime_->setText(lib_lng_Edit_Time);
}

void AttemptPage::Open(TZB_Attempt* attempt, TZB_Task* task) {
    fTaskEdit = task;
    fAttEdit = attempt;
    filling_ = true;
    SetLang();
    TfrmForms::SetValidStyle(teAttValue, true);
    if (attempt) {
        teAttValue->SetSeconds(attempt->iAllSec);
        deAttDate->setDate(attempt->dtBegin.ToQDateTime().date());
        teAttTime->setTime(TimeOfSeconds(SecondsOfDay(attempt->dtBegin)));
    } else {
        // Five minutes that have just ended, so that the offer itself passes the check (an
        // attempt may not end later than now); in the first minutes of a day, the day so far.
        const DateTime now = TruncToSeconds(CurrentClock().Now());
        const int nowSeconds = SecondsOfDay(now);
        const int length = std::min(kNewAttemptSeconds, nowSeconds);
        teAttValue->SetSeconds(length);
        deAttDate->setDate(now.ToQDateTime().date());
        teAttTime->setTime(TimeOfSeconds(nowSeconds - length));
    }
    lblAttNotMod->setText(AttemptHistoryText(attempt, false));
    filling_ = false;
}

int AttemptPage::LengthSeconds() const {
    return teAttValue->Seconds();
}

int AttemptPage::StartSeconds() const {
    return SecondsOf(teAttTime->time());
}

DateTime AttemptPage::Date() const {
    const QDate date = deAttDate->date();
    return DateTime::FromParts(date.year(), date.month(), date.day()).value_or(DateTime());
}

AttemptProblem AttemptPage::f_CheckAttempt() {
    // A length text that is no length ("00:30:60") has no reading: lines worked out from the last
    // whole length the field held would tell of a length it does not show. Apply refuses it.
    if (!teAttValue->HasLength()) {
        lblAttWhatTime->clear();
        lblAttNotMod->setText(AttemptHistoryText(fAttEdit, true));
        return AttemptProblem::None;
    }
    const int length = LengthSeconds();
    const int start = StartSeconds();
    lblAttWhatTime->setText(AttemptWhatTimeText(start, length));
    if (!fTaskEdit)
        return AttemptProblem::None;
    const AttemptCheckResult result =
        CheckAttempt(*fTaskEdit, fAttEdit, Date(), start, length, CurrentClock().Now());
    lblAttNotMod->setText(result.problem == AttemptProblem::None ? AttemptHistoryText(fAttEdit, true)
                                                                 : AttemptProblemText(result));
    return result.problem;
}

void AttemptPage::teAttValueChange() {
    if (!filling_)
        f_CheckAttempt();
}

bool AttemptPage::ConfirmChecks() {
    // A length typed out of range ("00:75:00") or with a part left empty is refused as it stands;
    // the field still holds the last whole length, which is not the one shown.
    if (!teAttValue->HasLength()) {
        form_.RefuseValue(teAttValue);
        return false;
    }
    TfrmForms::SetValidStyle(teAttValue, true);
    // The reason already stands on the page, as for every refusal of its check: no callout.
    return f_CheckAttempt() == AttemptProblem::None;
}

void AttemptPage::WriteResults(const QString& button) {
    DialogResultOK = button == QStringLiteral("1");
    if (!DialogResultOK)
        return;
    DialogResultInt = LengthSeconds();
    DialogResultTime = DateTime::FromMs(static_cast<std::int64_t>(StartSeconds()) * DateTime::MsPerSecond);
    DialogResultDate = Date();
}

void AttemptPage::Release() {
    // The task or attempt may be gone by the next opening.
    fTaskEdit = nullptr;
    fAttEdit = nullptr;
}

QWidget* AttemptPage::NextInChain(QWidget* field) const {
    if (field == teAttValue)
        return deAttDate;
    if (field == deAttDate)
        return teAttTime;
    if (field == teAttTime)
        return form_.btnOne();
    return nullptr;
}
