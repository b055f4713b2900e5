/*
 * Lets a date-time edit take a digit typed while all its text is selected: a filter on the edit
 * sees each key press first and then selects the first section, so the edit itself puts the digit
 * there. The filter is the edit's child and never swallows a key.
 */
#include "ui/controls/DateTimeTyping.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

namespace {

class TypeOverWholeFilter final : public QObject {
public:
    TypeOverWholeFilter(QDateTimeEdit* edit, QLineEdit* line) : QObject(edit), edit_(edit), line_(line) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString typed = key->text();
            const bool wholeSelected =
                line_->hasSelectedText() && line_->selectedText().size() == line_->text().size();
            if (wholeSelected && typed.size() == 1 && typed.front().isDigit() && edit_->sectionCount() > 0) {
                // Selecting the part makes the digit replace it; the edit then moves on by itself.
                edit_->setSelectedSection(edit_->sectionAt(0));
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDateTimeEdit* edit_;
    QLineEdit* line_;
};

} // namespace

void TypeOverWholeDateTime(QDateTimeEdit* edit) {
    // A null edit, or one without an inner line edit, gets no filter.
    auto* line = edit ? edit->findChild<QLineEdit*>() : nullptr;
    if (!line)
        return;
    edit->installEventFilter(new TypeOverWholeFilter(edit, line));
}
