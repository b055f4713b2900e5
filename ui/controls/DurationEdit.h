#pragma once

#include <QAbstractSpinBox>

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
    void SecondsChanged(int seconds);
    // Any text the user typed, a length or not.
    void TextTyped();

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TextEdited(const QString& text);
    void ShowSeconds();

    int seconds_ = 0;
};
