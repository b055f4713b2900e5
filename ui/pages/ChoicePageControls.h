#pragma once

#include "core/tasks/SimpleUID.h"

#include <QString>

#include <optional>

class Glyph;
class ImageList;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// The controls the question, text and choice pages share: captions, choice boxes whose items
// carry an identifier record, and one-line fields with a glyph at their left.
namespace ChoicePageControls {

inline constexpr int kFieldWidth = 443;

QLabel* NewCaption(QWidget* page, const QString& name, int x, int y);

// A choice box 443 x 36 with rows 36 high and 18-pixel row images.
QComboBox* NewChoiceBox(QWidget* page, const QString& name, int x, int y);

// Adds an item whose data is `uid` and whose row image is `imageIndex` of the pages' image list
// (applied when the page opens). A box with nothing chosen stays so: the user chooses.
void AddItem(QComboBox* box, const QString& text, int imageIndex, const TZB_SimpleUID& uid);

// The identifier record of the chosen item; empty when nothing is chosen or the item has none.
std::optional<TZB_SimpleUID> ChosenUID(const QComboBox* box);

// Gives every item the image its index names.
void ApplyImages(QComboBox* box, const ImageList& images);

// A one-line field 443 x `height` with an 18-wide glyph at its left; `rightGlyph` also leaves
// room for one at its right.
struct GlyphField {
    QLineEdit* edit = nullptr;
    Glyph* glyph = nullptr;
};
GlyphField NewGlyphField(QWidget* page, const QString& name, int x, int y, int height,
                         bool rightGlyph = false);

} // namespace ChoicePageControls
