/*
 * Builds the controls the choice pages share. Each combo box item carries two pieces of data: the
 * identifier record in the role that addItem uses, and a row-image index in a role of its own.
 * AddItem stores only the index, and ApplyImages later turns each index into an icon from an image
 * list, so items can be added before the images exist. Boxes keep nothing chosen until the user
 * chooses, and ChosenUID reads the record back only for a real choice.
 */
#include "ui/pages/ChoicePageControls.h"

#include "ui/controls/Glyph.h"
#include "ui/controls/ImageList.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStyledItemDelegate>

namespace ChoicePageControls {

namespace {

constexpr int kBoxHeight = 36;
constexpr int kRowHeight = 36;
constexpr int kGlyphSize = 18;
constexpr int kGlyphInset = 8;
// This role is one above Qt::UserRole, which QComboBox::addItem uses for its data argument, so the
// image index never overwrites the uid.
constexpr int kImageRole = Qt::UserRole + 1;

class FixedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Every popup row is fixed at 36 pixels whatever the style asks for; the delegate's width is
    // kept.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kRowHeight);
        return size;
    }
};

} // namespace

QLabel* NewCaption(QWidget* page, const QString& name, int x, int y) {
    auto* label = new QLabel(page);
    label->setObjectName(name);
    label->setGeometry(x, y, kFieldWidth, 18);
    return label;
}

QComboBox* NewChoiceBox(QWidget* page, const QString& name, int x, int y) {
    auto* box = new QComboBox(page);
    box->setObjectName(name);
    box->setGeometry(x, y, kFieldWidth, kBoxHeight);
    box->setIconSize(QSize(kGlyphSize, kGlyphSize));
    // A QListView of its own is needed so that the fixed-height delegate applies; the box takes
    // ownership of the view.
    auto* view = new QListView(box);
    view->setItemDelegate(new FixedRowDelegate(view));
    box->setView(view);
    return box;
}

void AddItem(QComboBox* box, const QString& text, int imageIndex, const TZB_SimpleUID& uid) {
    if (!box)
        return;
    // This is read before adding because addItem on an empty box makes item 0 current, which
    // afterwards could not be told apart from a choice.
    const bool nothingChosen = box->currentIndex() < 0;
    box->addItem(text, QVariant::fromValue(uid));
    box->setItemData(box->count() - 1, imageIndex, kImageRole);
    // A box takes its first item as chosen; the pages want the user's own choice.
    if (nothingChosen)
        box->setCurrentIndex(-1);
}

std::optional<TZB_SimpleUID> ChosenUID(const QComboBox* box) {
    if (!box || box->currentIndex() < 0)
        return std::nullopt;
    const QVariant data = box->currentData();
    // An item whose data holds no TZB_SimpleUID gives no identifier rather than a default record.
    if (!data.canConvert<TZB_SimpleUID>())
        return std::nullopt;
    return data.value<TZB_SimpleUID>();
}

void ApplyImages(QComboBox* box, const ImageList& images) {
    if (!box)
        return;
    for (int row = 0; row < box->count(); ++row) {
        const QVariant index = box->itemData(row, kImageRole);
        // Rows without a stored image index keep whatever icon they have.
        if (index.isValid())
            box->setItemIcon(row, images.Icon(index.toInt()));
    }
}

GlyphField NewGlyphField(QWidget* page, const QString& name, int x, int y, int height, bool rightGlyph) {
    GlyphField field;
    field.edit = new QLineEdit(page);
    field.edit->setObjectName(name);
    field.edit->setGeometry(x, y, kFieldWidth, height);
    // The text margin leaves room for the glyph plus its inset on both sides: 8 + 18 + 8 = 34
    // pixels.
    const int side = kGlyphInset * 2 + kGlyphSize;
    field.edit->setTextMargins(side, 0, rightGlyph ? side : 0, 0);
    field.glyph = new Glyph(field.edit);
    // The glyph is centred vertically; for a 38-high field it sits at (38 - 18) / 2 = 10.
    field.glyph->setGeometry(kGlyphInset, (height - kGlyphSize) / 2, kGlyphSize, kGlyphSize);
    return field;
}

} // namespace ChoicePageControls
