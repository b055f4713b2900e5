#pragma once

#include <QString>

class QWidget;

// The validation look of a page's edits and combo boxes: the style's name sits in the dynamic
// property "styleLookup" ("editstyle_lr", "comboboxstyle", or the same with "_bad" while the value
// is refused) and the pages' style sheet paints the refused ones.
namespace DialogFrameStyle {

inline constexpr char kStyleProperty[] = "styleLookup";

// The style name a control carries in that state.
QString StyleName(const QWidget* control, bool valid);
// Sets the property and repaints the control with it.
void SetValid(QWidget* control, bool valid);
// The style sheet rules that paint the refused controls; a page widget carries them so that its
// controls keep the look wherever the page is hosted.
const QString& ValidationStyleSheet();
// Adds those rules to the widget's own style sheet once.
void EnsureValidationRules(QWidget* page);

} // namespace DialogFrameStyle
