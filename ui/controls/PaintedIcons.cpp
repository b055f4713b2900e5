/*
 * Paints the program's icons in code: each helper draws on a 64-pixel transparent square through
 * PaintIcon, which anti-aliases and returns a QIcon. AppResourceIcon picks tray and task icons by
 * name, PaintedNotifyIcons fills an image list by index with white marks on coloured discs, and
 * PaintedViewIcon draws the view buttons with one ink per pointer state.
 */
#include "ui/controls/PaintedIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// Every painted icon is this many pixels square; the drawing coordinates below assume it, with 32
// as the centre.
constexpr int kSide = 64;

const QColor kFailure(0xE5, 0x4B, 0x4B);
const QColor kVersion(0x8E, 0x6C, 0xEF);
const QColor kReport(0x1A, 0xA8, 0x9C);
const QColor kStopped(0x78, 0x8A, 0x96);

QIcon Draw(const std::function<void(QPainter&)>& paint) {
    return PaintIcon(QSize(kSide, kSide), paint);
}

// A round clock face showing ten past ten.
void PaintClock(QPainter& painter, const QColor& face, const QColor& rim, const QColor& hands) {
    // The face is 54 across from 5, so its centre is 32,32; the 5-pixel rim pen spills 2.5 pixels
    // outside, leaving 2.5 pixels of margin.
    painter.setPen(RoundPen(rim, 5));
    painter.setBrush(face);
    painter.drawEllipse(QRectF(5, 5, 54, 54));
    painter.setPen(RoundPen(hands, 5));
    const QPointF centre(32, 32);
    painter.drawLine(centre, QPointF(32, 15));
    painter.drawLine(centre, QPointF(44, 38));
    painter.setPen(Qt::NoPen);
    painter.setBrush(hands);
    painter.drawEllipse(centre, 3.5, 3.5);
}

// A 56-pixel disc inset 4 pixels, the background each notify icon draws its white mark over.
void PaintDisc(QPainter& painter, const QColor& colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(4, 4, 56, 56));
}

QIcon CheckIcon() {
    return Draw([](QPainter& painter) {
        PaintDisc(painter, PaintedColour::Success);
        painter.setPen(RoundPen(Qt::white, 6));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({QPointF(19, 33), QPointF(28, 42), QPointF(45, 23)}));
    });
}

QIcon FailureIcon() {
    return Draw([](QPainter& painter) {
        PaintDisc(painter, kFailure);
        painter.setPen(RoundPen(Qt::white, 6));
        painter.drawLine(QPointF(22, 22), QPointF(42, 42));
        painter.drawLine(QPointF(42, 22), QPointF(22, 42));
    });
}

QIcon VersionIcon() {
    return Draw([](QPainter& painter) {
        PaintDisc(painter, kVersion);
        painter.setPen(RoundPen(Qt::white, 6));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPointF(32, 17), QPointF(32, 43));
        painter.drawPolyline(QPolygonF({QPointF(22, 34), QPointF(32, 44), QPointF(42, 34)}));
        painter.drawLine(QPointF(20, 49), QPointF(44, 49));
    });
}

QIcon ReportIcon() {
    return Draw([](QPainter& painter) {
        PaintDisc(painter, kReport);
        painter.setPen(RoundPen(Qt::white, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(21, 16, 22, 32), 3, 3);
        painter.drawLine(QPointF(27, 26), QPointF(37, 26));
        painter.drawLine(QPointF(27, 33), QPointF(37, 33));
        painter.drawLine(QPointF(27, 40), QPointF(33, 40));
    });
}

QIcon RunningMarkIcon() {
    return Draw([](QPainter& painter) {
        PaintDisc(painter, PaintedColour::Accent);
        QPainterPath play;
        play.moveTo(26, 19);
        play.lineTo(46, 32);
        play.lineTo(26, 45);
        play.closeSubpath();
        painter.setPen(RoundPen(Qt::white, 3));
        painter.setBrush(Qt::white);
        painter.drawPath(play);
    });
}

QIcon StoppedIcon() {
    return Draw([](QPainter& painter) {
        PaintDisc(painter, kStopped);
        painter.setPen(RoundPen(Qt::white, 3));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(22, 22, 20, 20), 2, 2);
    });
}

} // namespace

QPixmap PixelsOf(const QPixmap& painted) {
    // A copy is made without the engine; the ratio is set again, as the copy is of the pixels.
    QPixmap pixels = painted.copy();
    pixels.setDevicePixelRatio(painted.devicePixelRatio());
    return pixels;
}

QIcon PaintIcon(QSize size, const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(size);
    // The transparent fill keeps everything outside the drawn shapes see-through, such as the
    // corners around a disc.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    // The painter is ended before the pixmap is copied, so every stroke is in the pixels taken.
    painter.end();
    return QIcon(PixelsOf(pixmap));
}

// Round caps and joins give the ticks, crosses and list bullets their rounded ends; a point drawn
// with this pen shows as a round dot.
QPen RoundPen(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QIcon AppResourceIcon(const QString& name) {
    // Names are matched exactly; any other name gives a null icon, which a glyph draws as nothing.
    if (name == u"TrayDefault")
        return Draw([](QPainter& painter) {
            PaintClock(painter, PaintedColour::Face, PaintedColour::Ink, PaintedColour::Ink);
        });
    if (name == u"TrayActive")
        return Draw([](QPainter& painter) {
            PaintClock(painter, PaintedColour::Accent, PaintedColour::AccentDark, Qt::white);
        });
    if (name == u"TaskActive")
        return RunningMarkIcon();
    return {};
}

ImageList PaintedNotifyIcons() {
    // Indexes 0 to 7 are set, with 1 and 2 both getting the tick; an index past them gives a null
    // icon from the list.
    ImageList icons;
    icons.Set(0, AppResourceIcon(QStringLiteral("TrayActive")));
    icons.Set(1, CheckIcon());
    icons.Set(2, CheckIcon());
    icons.Set(3, FailureIcon());
    icons.Set(4, VersionIcon());
    icons.Set(5, ReportIcon());
    icons.Set(6, RunningMarkIcon());
    icons.Set(7, StoppedIcon());
    return icons;
}

// White strokes with no disc behind them, so the surface they are drawn on gives the contrast.
QIcon PaintedCloseGlyph() {
    return Draw([](QPainter& painter) {
        painter.setPen(RoundPen(Qt::white, 6));
        painter.drawLine(QPointF(18, 18), QPointF(46, 46));
        painter.drawLine(QPointF(46, 18), QPointF(18, 46));
    });
}

QIcon PaintedCheckGlyph() {
    return Draw([](QPainter& painter) {
        painter.setPen(RoundPen(Qt::white, 7));
        const QPointF tick[] = {{16, 33}, {27, 44}, {48, 21}};
        painter.drawPolyline(tick, 3);
    });
}

namespace {

// Normal breaks out of the switch to the fixed colour below, the one ink not taken from
// PaintedColour.
QColor ViewIconInk(ViewIconState state) {
    switch (state) {
    case ViewIconState::PointerOver:
        return PaintedColour::Face;
    case ViewIconState::Active:
        return PaintedColour::Accent;
    case ViewIconState::Pressed:
        return PaintedColour::AccentDark;
    case ViewIconState::Normal:
        break;
    }
    return QColor(0x90, 0xA4, 0xAE);
}

// A calendar sheet; its rows of day dots tell a week from a month.
void PaintCalendar(QPainter& painter, const QColor& ink, int rows) {
    painter.setPen(RoundPen(ink, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(10, 14, 44, 40), 5, 5);
    painter.drawLine(QPointF(10, 24), QPointF(54, 24));
    painter.drawLine(QPointF(22, 8), QPointF(22, 16));
    painter.drawLine(QPointF(42, 8), QPointF(42, 16));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // Four dots per row, 9 apart from x 19 (19, 28, 37, 46), rows 8 apart from y 32; three rows
    // reach y 48, inside the sheet's bottom at 54.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 4; ++column)
            painter.drawEllipse(QPointF(19 + column * 9, 32 + row * 8), 2.5, 2.5);
}

} // namespace

QIcon PaintedViewIcon(int view, ViewIconState state) {
    // Views outside 1 to 6 give a null icon; 6 reaches the default case.
    if (view < 1 || view > 6)
        return {};
    const QColor ink = ViewIconInk(state);
    // The ink is captured by reference: Draw runs the lambda before returning, while ink is still
    // alive.
    return Draw([view, &ink](QPainter& painter) {
        switch (view) {
        case 1: // every open task: a list
            painter.setPen(RoundPen(ink, 5));
            // Three bullet rows at y 18, 32 and 46: a round-capped point for the bullet and a line
            // from x 24 to 52.
            for (int row = 0; row < 3; ++row) {
                painter.drawPoint(QPointF(14, 18 + row * 14));
                painter.drawLine(QPointF(24, 18 + row * 14), QPointF(52, 18 + row * 14));
            }
            break;
        case 2: { // important: a star
            QPainterPath star;
            // Ten points alternate between radius 26 and 11, stepping 36 degrees from straight up,
            // so the first of the five outer tips is at 32,8 and the inner ones fall between them.
            for (int point = 0; point < 10; ++point) {
                const qreal radius = point % 2 == 0 ? 26 : 11;
                const qreal angle = -std::numbers::pi / 2 + point * std::numbers::pi / 5;
                const QPointF at(32 + radius * std::cos(angle), 34 + radius * std::sin(angle));
                point == 0 ? star.moveTo(at) : star.lineTo(at);
            }
            star.closeSubpath();
            painter.setPen(RoundPen(ink, 3));
            painter.setBrush(ink);
            painter.drawPath(star);
            break;
        }
        case 3: // this week: one row of days
            PaintCalendar(painter, ink, 1);
            break;
        case 4: // this month: the whole sheet
            PaintCalendar(painter, ink, 3);
            break;
        case 5: // Trello: a board of two columns
            painter.setPen(RoundPen(ink, 4));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(8, 8, 48, 48), 7, 7);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            painter.drawRoundedRect(QRectF(16, 16, 13, 30), 3, 3);
            painter.drawRoundedRect(QRectF(35, 16, 13, 18), 3, 3);
            break;
        default: // completed: a tick in a circle
            painter.setPen(RoundPen(ink, 4));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(8, 8, 48, 48));
            painter.setPen(RoundPen(ink, 6));
            // The tick is two lines meeting at 29,42 rather than a polyline, so no join is drawn;
            // the round caps close the corner.
            painter.drawLine(QPointF(20, 33), QPointF(29, 42));
            painter.drawLine(QPointF(29, 42), QPointF(45, 23));
            break;
        }
    });
}
