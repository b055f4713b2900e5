#include "ui/controls/DurationEdit.h"

#include "ui/logic/pages/DurationEntry.h"

#include <QLineEdit>

#include <algorithm>

DurationEdit::DurationEdit(QWidget* parent) : QAbstractSpinBox(parent) {
    setKeyboardTracking(true);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] { Reread(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit TextTyped(); });
    ShowSeconds();
}

void DurationEdit::SetSeconds(int seconds) {
    seconds_ = std::clamp(seconds, 0, kDurationMaxSeconds);
    ShowSeconds();
}

void DurationEdit::ShowSeconds() {
    const QString text = DurationText(seconds_);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

bool DurationEdit::HasLength() const {
    return ParseDuration(lineEdit()->text()).has_value();
}

void DurationEdit::Reread() {
    // A half-typed length keeps the last whole one until it is complete.
    const std::optional<int> reading = ParseDuration(lineEdit()->text());
    if (reading)
        seconds_ = std::min(*reading, kDurationMaxSeconds);
    if (reading == reading_)
        return;
    reading_ = reading;
    emit LengthChanged();
}

void DurationEdit::stepBy(int steps) {
    // The part under the cursor: hours before the first colon, then minutes, then seconds.
    const QString text = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    const qsizetype firstColon = text.indexOf(QLatin1Char(':'));
    const qsizetype secondColon = firstColon < 0 ? -1 : text.indexOf(QLatin1Char(':'), firstColon + 1);
    int unit = 3600;
    int section = 0;
    if (firstColon >= 0 && cursor > firstColon) {
        unit = 60;
        section = 1;
    }
    if (secondColon >= 0 && cursor > secondColon) {
        unit = 1;
        section = 2;
    }
    const long long target = static_cast<long long>(seconds_) + static_cast<long long>(steps) * unit;
    SetSeconds(static_cast<int>(std::clamp<long long>(target, 0, kDurationMaxSeconds)));

    // Keep the stepped part selected, as a time edit does.
    const QString shown = lineEdit()->text();
    const qsizetype colon1 = shown.indexOf(QLatin1Char(':'));
    const qsizetype colon2 = shown.indexOf(QLatin1Char(':'), colon1 + 1);
    const qsizetype begin = section == 0 ? 0 : (section == 1 ? colon1 + 1 : colon2 + 1);
    const qsizetype end = section == 0 ? colon1 : (section == 1 ? colon2 : shown.size());
    lineEdit()->setSelection(static_cast<int>(begin), static_cast<int>(end - begin));
}

QValidator::State DurationEdit::validate(QString& input, int& pos) const {
    Q_UNUSED(pos);
    if (ParseDuration(input))
        return QValidator::Acceptable;
    return IsPartialDuration(input) ? QValidator::Intermediate : QValidator::Invalid;
}

void DurationEdit::fixup(QString& input) const {
    // A text that is no length stays as typed: putting the last whole length back unseen would
    // have it taken for what the user typed.
    if (const std::optional<int> value = ParseDuration(input))
        input = DurationText(*value);
}

QAbstractSpinBox::StepEnabled DurationEdit::stepEnabled() const {
    StepEnabled enabled = StepNone;
    if (seconds_ > 0)
        enabled |= StepDownEnabled;
    if (seconds_ < kDurationMaxSeconds)
        enabled |= StepUpEnabled;
    return enabled;
}

void DurationEdit::focusOutEvent(QFocusEvent* event) {
    // A whole length is shown in full ("0:5:0" as "00:05:00"); a text that is no length stays for
    // the page to refuse.
    if (HasLength())
        ShowSeconds();
    QAbstractSpinBox::focusOutEvent(event);
}
