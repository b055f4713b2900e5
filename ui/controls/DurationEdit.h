#pragma once

#include <QAbstractSpinBox>

#include <optional>

// A length in hours, minutes and seconds whose hours go past 23 (a time edit stops at
// 23:59:59). Typed as "H:MM:SS"; Up and Down step the hours, minutes or seconds under the cursor.
class DurationEdit final : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit DurationEdit(QWidget* parent = nullptr);

    // The last whole length typed or set; while the text is no length (HasLength false) it is not
    // what the field shows.
    int Seconds() const { return seconds_; }
    void SetSeconds(int seconds);
    // Whether the text is a whole length (each of minutes and seconds 0 to 59).
    bool HasLength() const;

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

signals:
    // What the text reads changed, however the text changed: another length, a text that is no
    // length (HasLength false), or a length again. Seconds() already holds the new length.
    void LengthChanged();
    // Any text the user typed, a length or not.
    void TextTyped();

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Reread();
    void ShowSeconds();

    int seconds_ = 0;
    std::optional<int> reading_ = 0; // what the text reads: its length, nothing while it is none
};
