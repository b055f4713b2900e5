/*
 * Records a control's validation state as a style name in the styleLookup property and supplies
 * the style sheet rules keyed on that property. SetValid does nothing when the name is unchanged
 * and re-polishes the control otherwise. EnsureValidationRules appends the rules to a page's sheet
 * only when their exact text is not in it yet.
 */
#include "ui/pages/DialogFrameStyle.h"

#include <QComboBox>
#include <QStyle>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace DialogFrameStyle {

QString StyleName(const QWidget* control, bool valid) {
    // Combo boxes get "comboboxstyle" and every other control "editstyle_lr"; a refused spin box,
    // for example, gets "editstyle_lr_bad".
    const QString base = qobject_cast<const QComboBox*>(control) ? u"comboboxstyle"_s : u"editstyle_lr"_s;
    return valid ? base : base + u"_bad"_s;
}

void SetValid(QWidget* control, bool valid) {
    if (!control)
        return;
    const QString name = StyleName(control, valid);
    // An unchanged name skips the costly re-polish.
    if (control->property(kStyleProperty).toString() == name)
        return;
    control->setProperty(kStyleProperty, name);
    // Property selectors are only read again when the widget is polished anew.
    control->style()->unpolish(control);
    control->style()->polish(control);
    control->update();
}

const QString& ValidationStyleSheet() {
    static const QString rules = uR"(
QLineEdit[styleLookup="editstyle_lr_bad"], QAbstractSpinBox[styleLookup="editstyle_lr_bad"],
QTextEdit[styleLookup="editstyle_lr_bad"], QPlainTextEdit[styleLookup="editstyle_lr_bad"] {
    border: 1px solid #E0605A; border-radius: 3px; padding: 2px 4px;
}
QComboBox[styleLookup="comboboxstyle_bad"] {
    border: 1px solid #E0605A; border-radius: 3px; padding: 2px 6px;
}
)"_s;
    return rules;
}

void EnsureValidationRules(QWidget* page) {
    // A null page is ignored, and the containment check makes repeated calls do nothing.
    if (!page || page->styleSheet().contains(ValidationStyleSheet()))
        return;
    page->setStyleSheet(page->styleSheet() + ValidationStyleSheet());
}

} // namespace DialogFrameStyle
