/*
 * Paints each row of the check-list view from the model's roles and gives each row kind its
 * height: zero for spacers, a fixed height for headers and the new-list row, the wrapped title
 * plus padding for items, and one line for the add row and an edited item. The rectangles of the
 * check box, glyph and edit are static functions, so the view's hit tests and the inline edit use
 * the same geometry as painting. Hover and move mode are pushed in by the tab, and wrapped text
 * heights are cached for the current width.
 */
#include "ui/panels/CheckListRowDelegate.h"

#include "ui/controls/BlueIcons.h"
#include "ui/list/RowPainting.h"
#include "ui/logic/panels/CheckListRows.h"
#include "ui/panels/CheckListModel.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

constexpr int kLeft = 8;
constexpr int kRight = 4;
// The text starts past the check box or picture: 8 + 18 + 8 = 34 pixels from the left. It stops 4
// + 18 + 4 = 26 pixels from the right, before the glyph.
constexpr int kTextLeft = kLeft + CheckListRowDelegate::kGlyphSide + 8;
constexpr int kTextTop = 5;
constexpr int kTextBottom = 7;
constexpr int kTextRight = kRight + CheckListRowDelegate::kGlyphSide + 4;
constexpr qreal kDimmed = 0.6;

// Pictures of the blue glyph list.
constexpr int kRemovePicture = 11;
constexpr int kEditPicture = 23;
constexpr int kAddPicture = 25;
constexpr int kListPicture = 66;

const ImageList& Pictures() {
    // Built once on first use and shared by every delegate.
    static const ImageList pictures = PaintedBlueIcons();
    return pictures;
}

void DrawPicture(QPainter* p, int picture, const QRect& rect, qreal opacity) {
    // Save and restore keep the opacity from leaking into the drawing that follows. The opacity is
    // set outright, so a picture is never dimmed by the opacity the caller had set.
    p->save();
    p->setOpacity(opacity);
    Pictures().Icon(picture).paint(p, rect);
    p->restore();
}

// Three bars: the row can be dragged by it.
void DrawHandle(QPainter* p, const QRect& rect, const QColor& colour) {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    for (int k = -1; k <= 1; ++k) {
        const qreal y = rect.center().y() + 0.5 + k * 4.5;
        p->drawLine(QPointF(rect.left() + 3, y), QPointF(rect.right() - 2, y));
    }
    p->restore();
}

CheckListRowKind KindOf(const QModelIndex& index) {
    return static_cast<CheckListRowKind>(index.data(CheckListModel::KindRole).toInt());
}

} // namespace

CheckListRowDelegate::CheckListRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void CheckListRowDelegate::SetHover(int row, bool onGlyph) {
    hoverRow_ = row;
    hoverOnGlyph_ = onGlyph;
}

void CheckListRowDelegate::SetAddText(const QString& addItem, const QString& newList) {
    addItemText_ = addItem;
    newListText_ = newList;
    heights_.clear();
}

QRect CheckListRowDelegate::CheckBoxRect(const QRect& row) {
    // Centred vertically in the row: for a row from y 0 to 35, center().y() is 17, so the box
    // spans y 9 to 26, starting 8 pixels from the left.
    return QRect(row.left() + kLeft, row.center().y() - kGlyphSide / 2 + 1, kGlyphSide, kGlyphSide);
}

QRect CheckListRowDelegate::GlyphRect(const QRect& row) {
    // Right-aligned 4 pixels from the edge: for a row ending at x 299 the glyph spans x 278 to
    // 295.
    return QRect(row.right() - kRight - kGlyphSide + 1, row.center().y() - kGlyphSide / 2 + 1, kGlyphSide,
                 kGlyphSide);
}

QRect CheckListRowDelegate::EditRect(const QRect& row, bool header) {
    // A header keeps its picture (the edit picture while editing); other rows give the edit all.
    return row.adjusted(header ? kTextLeft : kLeft, 4, -kRight, -4);
}

int CheckListRowDelegate::TextHeight(const QStyleOptionViewItem& option, const QString& text,
                                     int width) const {
    // Wrapping depends on the width, so a new width drops every cached height.
    if (width != heightsWidth_) {
        heights_.clear();
        heightsWidth_ = width;
    }
    const auto cached = heights_.constFind(text);
    if (cached != heights_.constEnd())
        return *cached;
    const QFontMetrics metrics(option.font);
    // The very tall bounding box keeps the wrapped text from being cut. The maximum with one line
    // height keeps an empty title one line high.
    const int height = std::max(
        metrics.height(), metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).height());
    heights_.insert(text, height);
    return height;
}

QSize CheckListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = EntryWidth(option);
    switch (KindOf(index)) {
    case CheckListRowKind::Spacer:
        return QSize(width, 0);
    case CheckListRowKind::ListHeader:
    case CheckListRowKind::NewList:
        return QSize(width, kHeaderHeight);
    case CheckListRowKind::Item:
        // A 30-pixel wrapped title gives 30 + 26 = 56 pixels. An edited item falls through to one
        // line because its single-line edit replaces the wrapped title.
        if (!index.data(CheckListModel::EditedRole).toBool())
            return QSize(width, TextHeight(option, index.data().toString(), width - kTextLeft - kTextRight) +
                                    kRowPadding);
        break;
    case CheckListRowKind::AddItem:
        break;
    }
    // One line of text.
    return QSize(width, QFontMetrics(option.font).height() + kRowPadding);
}

void CheckListRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const CheckListRowKind kind = KindOf(index);
    if (kind == CheckListRowKind::Spacer)
        return;
    const QRect& r = option.rect;
    const bool edited = index.data(CheckListModel::EditedRole).toBool();
    const bool hovered = index.row() == hoverRow_;
    const QColor text = option.palette.color(QPalette::Text);
    p->save();
    // A selected row gets the highlight colour at 35% opacity rather than the full highlight, so
    // the text stays readable.
    if (option.state & QStyle::State_Selected) {
        QColor back = option.palette.color(QPalette::Highlight);
        back.setAlphaF(0.35f);
        p->fillRect(r, back);
    }
    p->setPen(text);
    const QString title = index.data().toString();
    switch (kind) {
    case CheckListRowKind::ListHeader: {
        const QRect icon(r.left() + kLeft, r.center().y() - kGlyphSide / 2 + 1, kGlyphSide, kGlyphSide);
        // While edited, the header shows the edit picture and no title, because the line edit
        // covers everything from the text column on.
        DrawPicture(p, edited ? kEditPicture : kListPicture, icon, 1.0);
        if (edited)
            break;
        QFont bold = option.font;
        bold.setBold(true);
        p->setFont(bold);
        const QRect band = r.adjusted(kTextLeft, 0, -kTextRight, 0);
        p->drawText(band, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                    QFontMetrics(bold).elidedText(title, Qt::ElideRight, band.width()));
        break;
    }
    case CheckListRowKind::NewList: {
        // Only the text ends up dimmed, because DrawPicture sets its own opacity of 1.0 and
        // restores afterwards. The text is shown in full when the row is hovered or edited.
        p->setOpacity(edited || hovered ? 1.0 : kDimmed);
        const QRect icon(r.left() + kLeft, r.center().y() - kGlyphSide / 2 + 1, kGlyphSide, kGlyphSide);
        DrawPicture(p, edited ? kEditPicture : kAddPicture, icon, 1.0);
        if (!edited)
            p->drawText(r.adjusted(kTextLeft, 0, -kRight, 0),
                        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, newListText_);
        break;
    }
    case CheckListRowKind::Item: {
        // The line edit covers an edited item, so nothing is drawn under it.
        if (edited)
            break;
        QStyleOptionButton box;
        box.rect = CheckBoxRect(r);
        box.state = QStyle::State_Enabled |
                    (index.data(CheckListModel::TickedRole).toBool() ? QStyle::State_On : QStyle::State_Off);
        box.palette = option.palette;
        // Without a view widget the check box is drawn in the application's style.
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, option.widget);
        p->drawText(r.adjusted(kTextLeft, kTextTop, -kTextRight, -kTextBottom),
                    Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, title);
        p->save();
        p->setOpacity(0.2);
        // A one-pixel line on the row's bottom edge, starting 33 pixels in and stopping at the
        // right margin.
        p->fillRect(QRect(r.left() + 33, r.bottom(), r.width() - 33 - kRight, 1), Qt::black);
        p->restore();
        break;
    }
    case CheckListRowKind::AddItem:
        if (edited)
            break;
        p->setOpacity(hovered ? 1.0 : kDimmed);
        p->drawText(r.adjusted(kTextLeft, 0, -kRight, 0),
                    Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, addItemText_);
        break;
    case CheckListRowKind::Spacer:
        break;
    }
    // Headers and items that are not being edited end with a drag handle in move mode or a remove
    // picture otherwise. The remove picture is fully shown only while the pointer is on it.
    if (!edited && (kind == CheckListRowKind::ListHeader || kind == CheckListRowKind::Item)) {
        if (moveMode_)
            DrawHandle(p, GlyphRect(r), text);
        else
            DrawPicture(p, kRemovePicture, GlyphRect(r), hovered && hoverOnGlyph_ ? 1.0 : kDimmed);
    }
    p->restore();
}
