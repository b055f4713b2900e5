#include "ui/list/RowPainting.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

int DrawRowGlyph(QPainter* p, RowGlyph glyph, int x, int y, qreal opacity) {
    const QPixmap& pixmap = RowGlyphPixmap(glyph, p->device()->devicePixelRatioF());
    const qreal saved = p->opacity();
    p->setOpacity(saved * opacity);
    p->drawPixmap(x, y, pixmap);
    p->setOpacity(saved);
    return RowGlyphSide(glyph);
}

void PaintCardFace(QPainter* p, const QStyleOptionViewItem& option, const QRect& card, const QColor& face,
                   bool running) {
    p->setPen(Qt::NoPen);
    p->setBrush((option.state & QStyle::State_MouseOver) ? face.lighter(110) : face);
    p->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    if (running || (option.state & QStyle::State_Selected)) {
        const QColor edge = running ? QColor(Qt::white) : option.palette.color(QPalette::Highlight);
        p->setPen(QPen(edge, running ? 2 : 1.5));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 7, 7);
    }
    // Inside the selection's rim, so that both show on a selected card.
    PaintFocusMark(p, option, card.adjusted(2, 2, -2, -2), 6);
}

void PaintFocusMark(QPainter* p, const QStyleOptionViewItem& option, const QRect& frame, qreal radius) {
    if (!(option.state & QStyle::State_HasFocus))
        return;
    p->save();
    // Full strength even on a faded completed row; light, so it differs from the blue selection.
    p->setOpacity(1.0);
    p->setPen(QPen(QColor(255, 255, 255, 110), 1));
    p->setBrush(Qt::NoBrush);
    p->drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p->restore();
}

void DrawWrappedTitle(QPainter* p, const QRect& band, const QString& title) {
    p->save();
    p->setClipRect(band, Qt::IntersectClip);
    p->drawText(band, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
    p->restore();
}

int EntryWidth(const QStyleOptionViewItem& option) {
    // A list view lays out against the viewport it would have without scroll bars, which is
    // wider than the one it shows once its vertical scroll bar takes room.
    int width = 0;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = view->viewport()->width();
    if (width <= 0)
        width = option.rect.width();
    return std::max(width, 120);
}
