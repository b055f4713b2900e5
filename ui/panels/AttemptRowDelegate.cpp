/*
 * Draws the rows of AttemptListModel. sizeHint and paint look up each row in the model by its
 * index and choose the header or attempt layout from it. paint translates to the row's top-left
 * corner, so the fixed rectangles declared in the header fit every attempt row.
 */
#include "ui/panels/AttemptRowDelegate.h"

#include "ui/logic/panels/AttemptRows.h"
#include "ui/panels/AttemptListModel.h"

#include <QPainter>

namespace {

constexpr qreal kFaintOpacity = 0.1;
constexpr int kTextMargin = 8;

} // namespace

AttemptRowDelegate::AttemptRowDelegate(const AttemptListModel& model, const ImageList& images,
                                       QObject* parent)
    : QStyledItemDelegate(parent), model_(model), images_(images) {}

QSize AttemptRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const AttemptRow* row = model_.RowAt(index.row());
    // A row the model cannot find gets the attempt height.
    return {option.rect.width(), row && row->IsHeader() ? kHeaderHeight : kAttemptHeight};
}

void AttemptRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const AttemptRow* row = model_.RowAt(index.row());
    if (!row)
        return;
    painter->save();
    painter->translate(option.rect.topLeft());
    const QRect area(QPoint(0, 0), option.rect.size());
    const QColor text = option.palette.color(QPalette::Text);
    // A selected row gets a plate of its text colour at 12% alpha, so the plate follows the
    // palette.
    if (option.state & QStyle::State_Selected) {
        QColor plate = text;
        plate.setAlphaF(0.12F);
        painter->fillRect(area, plate);
    }
    painter->setPen(text);
    if (row->IsHeader()) {
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        // The caption is inset 8 pixels on each side and centred vertically.
        painter->drawText(area.adjusted(kTextMargin, 0, -kTextMargin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          AttemptBucketText(row->bucket));
        // Restoring here matches the save before the early return, so the translation and bold
        // font do not carry into the next row.
        painter->restore();
        return;
    }
    const AttemptState state = StateOf(*row->attempt);
    // Only the state glyph takes the state's opacity; the texts are drawn at full opacity again.
    painter->setOpacity(AttemptStateOpacity(state));
    images_.Icon(AttemptStateImage(state)).paint(painter, kGlyph);
    painter->setOpacity(1.0);
    painter->setFont(option.font);
    painter->drawText(kLength, Qt::AlignLeft | Qt::AlignVCenter, AttemptLengthText(*row->attempt));
    painter->drawText(kStart, Qt::AlignLeft | Qt::AlignVCenter, AttemptStartText(*row->attempt));
    painter->setOpacity(kFaintOpacity);
    painter->fillRect(kLine, text);
    // The bottom separator is one pixel high at height - 1, which is y 45 in a 46-high row. It
    // shares the faint opacity of kLine, and the restore that follows resets it.
    painter->fillRect(QRect(0, area.height() - 1, area.width(), 1), text);
    painter->restore();
}
