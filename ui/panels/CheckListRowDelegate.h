#pragma once

#include <QHash>
#include <QStyledItemDelegate>

// Paints the check-list tab's rows: list headers (list picture, title, remove glyph or drag
// handle), items (check box, wrapped title, remove glyph or drag handle, a faint line below),
// the dimmed "Add element" and "New checklist" rows, and the row being edited (its edit covers
// the title). Texts are drawn as plain text.
class CheckListRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 36;
    static constexpr int kRowPadding = 26; // an item row is its text's height and this
    static constexpr int kGlyphSide = 18;

    explicit CheckListRowDelegate(QObject* parent = nullptr);

    // Drag handles instead of remove glyphs.
    void SetMoveMode(bool on) { moveMode_ = on; }
    bool MoveMode() const { return moveMode_; }
    // The row under the pointer and whether the pointer is on its glyph (-1: none).
    void SetHover(int row, bool onGlyph);
    void SetAddText(const QString& addItem, const QString& newList);

    // Where the marks are inside a row's rectangle, for the view's hit tests and the edit.
    static QRect CheckBoxRect(const QRect& row);
    static QRect GlyphRect(const QRect& row);
    static QRect EditRect(const QRect& row, bool header);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int TextHeight(const QStyleOptionViewItem& option, const QString& text, int width) const;

    bool moveMode_ = false;
    int hoverRow_ = -1;
    bool hoverOnGlyph_ = false;
    QString addItemText_;
    QString newListText_;
    // Wrapped heights by text, for the width they were measured at: hundreds of items are laid
    // out again on every change of the width or of the rows.
    mutable QHash<QString, int> heights_;
    mutable int heightsWidth_ = -1;
};
