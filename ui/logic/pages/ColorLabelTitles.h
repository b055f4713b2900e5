#pragma once

#include <QString>
#include <QStringList>

// Gives the ten base colour labels of the label pack their titles: the user's own title when
// one is set, else the colour's name in the current language.
void SetColorLabelTitles();

// The name of base colour `index` (0 to 9, in the label pattern's order) in the current language;
// empty for any other index.
QString BaseLabelColorText(int index);

// The user's own title kept for a name typed for a label whose colour is called `colorText`:
// none when the text is blank or, ignoring case and surrounding blanks, the colour's own name;
// otherwise the text without its surrounding blanks.
QString LabelUserTitleFor(const QString& typed, const QString& colorText);

// Names the ten base labels from the texts typed for them (in the pattern's order; a missing
// text counts as blank) and queues the settings' main part, which holds the names.
void SetColorLabelNames(const QStringList& typed);
