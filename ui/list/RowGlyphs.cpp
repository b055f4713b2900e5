/*
 * Draws each row mark as antialiased vector shapes on a 64-unit square, scales it into a pixmap of
 * the mark's side times the device pixel ratio, and caches the result. RowGlyphPixmap keeps one
 * pixmap per glyph for a single ratio: a new ratio empties the cache, and a glyph is rendered the
 * first time it is asked for. PaintGlyph picks the painting step; each step sets its own pen and
 * brush, so none depends on the one before.
 */
#include "ui/list/RowGlyphs.h"

#include "ui/controls/PaintedIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace {

// Drawn on a 64-unit canvas like the program's other painted icons, then scaled down.
constexpr qreal kCanvas = 64;

const QColor kInk(Qt::white);
const QColor kStar(0xF5, 0xC2, 0x42);
const QColor kWarning(0xF0, 0x8A, 0x3C);

void PaintCheckList(QPainter& p) {
    p.setPen(RoundPen(kInk, 6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 8, 48, 48), 10, 10);
    p.drawPolyline(QPolygonF({QPointF(20, 33), QPointF(29, 42), QPointF(45, 23)}));
}

void PaintMemo(QPainter& p) {
    p.setPen(RoundPen(kInk, 6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(11, 6, 42, 52), 7, 7);
    for (qreal y : {21.0, 32.0, 43.0})
        p.drawLine(QPointF(21, y), QPointF(43, y));
}

void PaintLinkWeb(QPainter& p) {
    p.setPen(RoundPen(kInk, 6));
    p.setBrush(Qt::NoBrush);
    p.save();
    p.translate(32, 32);
    p.rotate(-45);
    // Two pill shapes, from -27 to 3 and from -3 to 27, overlap by 6 units and are turned 45
    // degrees about the centre.
    p.drawRoundedRect(QRectF(-27, -9, 30, 18), 9, 9);
    p.drawRoundedRect(QRectF(-3, -9, 30, 18), 9, 9);
    p.restore();
}

void PaintLinkTrello(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    QPainterPath board;
    board.addRoundedRect(QRectF(6, 6, 52, 52), 10, 10);
    QPainterPath lanes;
    lanes.addRoundedRect(QRectF(15, 15, 14, 32), 3, 3);
    lanes.addRoundedRect(QRectF(35, 15, 14, 20), 3, 3);
    // The lanes are cut out of the board, leaving holes rather than shapes painted over it.
    p.drawPath(board.subtracted(lanes));
}

void PaintRepeat(QPainter& p) {
    p.setPen(RoundPen(kInk, 6));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(12, 12, 40, 40);
    // Angles are in sixteenths of a degree: arcs from 30 to 180 and from 210 to 360 degrees leave
    // two 30-degree gaps in the ring.
    p.drawArc(ring, 30 * 16, 150 * 16);
    p.drawArc(ring, 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(48, 8), QPointF(56, 28), QPointF(38, 24)}));
    p.drawPolygon(QPolygonF({QPointF(16, 56), QPointF(8, 36), QPointF(26, 40)}));
}

void PaintPlan(QPainter& p) {
    p.setPen(RoundPen(kInk, 6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 12, 48, 44), 8, 8);
    p.drawLine(QPointF(8, 26), QPointF(56, 26));
    p.drawLine(QPointF(21, 6), QPointF(21, 16));
    p.drawLine(QPointF(43, 6), QPointF(43, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(38, 42), 5, 5);
}

void PaintHourglass(QPainter& p) {
    p.setPen(RoundPen(kInk, 6));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(14, 7), QPointF(50, 7));
    p.drawLine(QPointF(14, 57), QPointF(50, 57));
    p.drawPolyline(
        QPolygonF({QPointF(18, 7), QPointF(18, 17), QPointF(32, 32), QPointF(18, 47), QPointF(18, 57)}));
    p.drawPolyline(
        QPolygonF({QPointF(46, 7), QPointF(46, 17), QPointF(32, 32), QPointF(46, 47), QPointF(46, 57)}));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(22, 53), QPointF(42, 53), QPointF(32, 42)}));
}

void PaintClock(QPainter& p) {
    p.setPen(RoundPen(kInk, 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(7, 7, 50, 50));
    p.drawPolyline(QPolygonF({QPointF(32, 17), QPointF(32, 32), QPointF(42, 38)}));
}

void PaintStar(QPainter& p) {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten points alternate an outer radius 29 and an inner 12.5, 36 degrees apart starting
        // straight up; i = 0 gives (32, 5), the top tip.
        const qreal radius = i % 2 == 0 ? 29 : 12.5;
        const qreal angle = (-90 + 36 * i) * 3.14159265358979 / 180;
        star << QPointF(32 + radius * std::cos(angle), 34 + radius * std::sin(angle));
    }
    p.setPen(RoundPen(kStar, 4));
    p.setBrush(kStar);
    p.drawPolygon(star);
}

void PaintWarning(QPainter& p) {
    p.setPen(RoundPen(kWarning, 6));
    p.setBrush(kWarning);
    p.drawPolygon(QPolygonF({QPointF(32, 7), QPointF(58, 54), QPointF(6, 54)}));
    p.setPen(RoundPen(QColor(0x1E, 0x22, 0x28), 6));
    p.drawLine(QPointF(32, 24), QPointF(32, 37));
    p.drawPoint(QPointF(32, 46));
}

void PaintArrow(QPainter& p, bool collapsed) {
    p.setPen(RoundPen(kInk, 7));
    p.setBrush(Qt::NoBrush);
    // Collapsed points right, expanded points down.
    if (collapsed)
        p.drawPolyline(QPolygonF({QPointF(25, 16), QPointF(41, 32), QPointF(25, 48)}));
    else
        p.drawPolyline(QPolygonF({QPointF(16, 25), QPointF(32, 41), QPointF(48, 25)}));
}

void PaintGlyph(QPainter& p, RowGlyph glyph) {
    switch (glyph) {
    case RowGlyph::CheckList:
        return PaintCheckList(p);
    case RowGlyph::Memo:
        return PaintMemo(p);
    case RowGlyph::LinkWeb:
        return PaintLinkWeb(p);
    case RowGlyph::LinkTrello:
        return PaintLinkTrello(p);
    case RowGlyph::Repeat:
        return PaintRepeat(p);
    case RowGlyph::PlanToComplete:
        return PaintPlan(p);
    case RowGlyph::TimeLimit:
        return PaintHourglass(p);
    case RowGlyph::TimeSpent:
        return PaintClock(p);
    case RowGlyph::Star:
        return PaintStar(p);
    case RowGlyph::Warning:
        return PaintWarning(p);
    case RowGlyph::ArrowCollapsed:
        return PaintArrow(p, true);
    case RowGlyph::ArrowExpanded:
        return PaintArrow(p, false);
    // Count only sizes the cache and paints nothing.
    case RowGlyph::Count:
        break;
    }
}

QPixmap Render(RowGlyph glyph, qreal dpr) {
    const int side = RowGlyphSide(glyph);
    // Rounded up to whole pixels: a 14 mark at ratio 1.5 gets 21, an 18 mark at 1.25 gets 23.
    const int pixels = static_cast<int>(std::ceil(side * dpr));
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 64-unit canvas onto the pixmap, e.g. 21/64 pixel per unit for the 21-pixel mark.
    painter.scale(pixels / kCanvas, pixels / kCanvas);
    PaintGlyph(painter, glyph);
    painter.end();
    // Set only after painting, so the painter worked in raw pixels while the pixmap is drawn at
    // about its side in device-independent pixels.
    pixmap.setDevicePixelRatio(dpr);
    return PixelsOf(pixmap);
}

} // namespace

int RowGlyphSide(RowGlyph glyph) {
    switch (glyph) {
    case RowGlyph::Star:
    case RowGlyph::Warning:
    case RowGlyph::ArrowCollapsed:
    case RowGlyph::ArrowExpanded:
        return 18;
    default:
        return 14;
    }
}

const QPixmap& RowGlyphPixmap(RowGlyph glyph, qreal devicePixelRatio) {
    struct Cache {
        // 0 before the first call, so the first ratio asked for always starts a fresh cache.
        qreal dpr = 0;
        std::array<QPixmap, static_cast<std::size_t>(RowGlyph::Count)> pixmaps;
    };
    static Cache cache;
    // Only one ratio is kept; calls alternating between two ratios render each glyph again every
    // time.
    if (cache.dpr != devicePixelRatio) {
        cache.dpr = devicePixelRatio;
        for (QPixmap& pixmap : cache.pixmaps)
            pixmap = QPixmap();
    }
    QPixmap& pixmap = cache.pixmaps[static_cast<std::size_t>(glyph)];
    if (pixmap.isNull())
        pixmap = Render(glyph, devicePixelRatio);
    return pixmap;
}
