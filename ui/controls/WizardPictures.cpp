/*
 * Paints the first-run wizard's three pictures in code at kWizardPictureSize, 184 by 180, each
 * over the same soft ground shadow. Draw hands a painting function to PaintIcon, which supplies
 * the transparent, smoothed painter. Pen and brush carry over from one shape to the next, so each
 * function sets them before every shape it draws. The list's indices 0, 1 and 2 take the
 * stopwatch, the folder and the board, in that order.
 */
#include "ui/controls/WizardPictures.h"

#include "ui/controls/PaintedIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

const QColor kFolder(0xF2, 0xB1, 0x3C);
const QColor kFolderBack(0xD8, 0x93, 0x1F);
const QColor kBoard(0x00, 0x79, 0xBF);
const QColor kShade(0, 0, 0, 40);

QIcon Draw(const std::function<void(QPainter&)>& paint) {
    return PaintIcon(kWizardPictureSize, paint);
}

// A soft shadow under the picture, so it stands on the dark page.
void PaintGround(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kShade);
    // The shadow is 120 wide from x 32, so it is centred on 92, half the 184 width, and it runs
    // from y 156 to 172, inside the 180 height.
    painter.drawEllipse(QRectF(32, 156, 120, 16));
}

// A stopwatch at ten past ten, with a tick of a task done beside it.
void PaintStopwatch(QPainter& painter) {
    PaintGround(painter);
    // The dial's centre. The rim's radius of 64 plus half its 8-wide pen reaches 68, so the clock
    // covers x 20 to 156 and y 26 to 162.
    const QPointF centre(88, 94);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PaintedColour::AccentDark);
    // The crown is centred on x 88, the dial's centre line, and sits above the rim.
    painter.drawRoundedRect(QRectF(78, 12, 20, 16), 4, 4);
    painter.save();
    painter.translate(centre);
    // The side button's square lies 60 to 74 above the centre; turned 45 degrees about the centre,
    // it lands on the rim's upper right.
    painter.rotate(45);
    painter.drawRoundedRect(QRectF(-7, -74, 14, 14), 3, 3);
    painter.restore();
    painter.setPen(RoundPen(PaintedColour::AccentDark, 8));
    painter.setBrush(PaintedColour::Accent);
    painter.drawEllipse(centre, 64, 64);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PaintedColour::Face);
    painter.drawEllipse(centre, 50, 50);
    painter.setPen(RoundPen(PaintedColour::Ink, 4));
    for (int hour = 0; hour < 12; ++hour) {
        // Each hour is pi/6, or 30 degrees. Sine gives x and minus cosine gives y, so hour 0
        // points straight up and the marks run clockwise on screen.
        const qreal angle = hour * std::numbers::pi / 6;
        // Hours 0, 3, 6 and 9 get longer marks from radius 36, the others from 41, and all of them
        // end at 45, inside the face of radius 50.
        const qreal inner = hour % 3 == 0 ? 36 : 41;
        painter.drawLine(centre + QPointF(inner * std::sin(angle), -inner * std::cos(angle)),
                         centre + QPointF(45 * std::sin(angle), -45 * std::cos(angle)));
    }
    painter.setPen(RoundPen(PaintedColour::Ink, 7));
    // The hour hand is about 25 long and points up and to the left, toward ten.
    painter.drawLine(centre, centre + QPointF(-22, -12));
    painter.setPen(RoundPen(PaintedColour::AccentDark, 5));
    // The minute hand runs up and to the right at 45 degrees and is about 37 long.
    painter.drawLine(centre, centre + QPointF(26, -26));
    painter.setPen(Qt::NoPen);
    painter.setBrush(PaintedColour::Ink);
    painter.drawEllipse(centre, 6, 6);
    // The tick of a finished task, at the lower right.
    painter.setPen(RoundPen(Qt::white, 4));
    painter.setBrush(PaintedColour::Success);
    // The success disc of radius 22 at (146, 142) overlaps the rim's lower right, and its 4-wide
    // white pen sets it off from the clock.
    painter.drawEllipse(QPointF(146, 142), 22, 22);
    painter.setPen(RoundPen(Qt::white, 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF({QPointF(135, 143), QPointF(143, 151), QPointF(157, 134)}));
}

// An open folder holding the task list and the settings.
void PaintFolder(QPainter& painter) {
    PaintGround(painter);
    // The folder's back, with its tab stepping from x 70 to 82, is drawn first so the sheets and
    // the front flap cover it.
    QPainterPath back;
    back.moveTo(18, 40);
    back.lineTo(70, 40);
    back.lineTo(82, 54);
    back.lineTo(166, 54);
    back.lineTo(166, 150);
    back.lineTo(18, 150);
    back.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFolderBack);
    painter.drawPath(back);
    // Two sheets standing in the folder: the task list and the settings.
    painter.setBrush(PaintedColour::Face);
    // The sheets are painted back to front: the face-coloured one behind, then the white one
    // overlapping it, which carries the lines.
    painter.drawRoundedRect(QRectF(40, 30, 80, 96), 6, 6);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(62, 44, 80, 90), 6, 6);
    painter.setPen(RoundPen(PaintedColour::Accent, 6));
    for (int row = 0; row < 4; ++row)
        painter.drawLine(QPointF(76, 64 + row * 16), QPointF(row % 2 == 0 ? 128 : 116, 64 + row * 16));
    QPainterPath front;
    // The front flap starts at y 84, over the lower part of the sheets, and narrows from 164 wide
    // at the top to 144 at the bottom.
    front.moveTo(10, 84);
    front.lineTo(174, 84);
    front.lineTo(164, 150);
    front.lineTo(20, 150);
    front.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kFolder);
    painter.drawPath(front);
    painter.setPen(RoundPen(QColor(255, 255, 255, 120), 4));
    painter.drawLine(QPointF(30, 100), QPointF(154, 100));
}

// A board of three lists with cards, and the arrows of the sync beside it.
void PaintBoards(QPainter& painter) {
    PaintGround(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBoard);
    painter.drawRoundedRect(QRectF(14, 24, 156, 124), 12, 12);
    // Each list is 40 wide, the lists start 46 apart, and all of them start at y 36.
    const qreal lists[][2] = {{26, 84}, {72, 110}, {118, 60}}; // x and height of each list
    for (const auto& [x, height] : lists) {
        painter.setBrush(QColor(0xEB, 0xEC, 0xF0));
        painter.drawRoundedRect(QRectF(x, 36, 40, height), 5, 5);
        painter.setBrush(Qt::white);
        // Cards 18 high step down by 24 from y 42 while a card's bottom stays at or above 36 +
        // height - 4. For the 84-high list the limit is 116: tops 42, 66 and 90 fit, since 90 + 18
        // = 108, but 114 does not, since 114 + 18 = 132. That gives three cards, against four for
        // the 110-high list and two for the 60-high one.
        for (qreal top = 42; top + 18 <= 36 + height - 4; top += 24)
            painter.drawRoundedRect(QRectF(x + 5, top, 30, 18), 3, 3);
    }
    // Two arrows chasing each other round a disc: the sync.
    const QPointF centre(140, 132);
    painter.setPen(RoundPen(Qt::white, 4));
    painter.setBrush(PaintedColour::Success);
    painter.drawEllipse(centre, 28, 28);
    painter.setPen(RoundPen(Qt::white, 5));
    painter.setBrush(Qt::NoBrush);
    const QRectF arc(centre.x() - 15, centre.y() - 15, 30, 30);
    // Qt arc angles are in sixteenths of a degree, counterclockwise from three o'clock. The two
    // 130-degree arcs start 180 degrees apart, covering 30 to 160 and 210 to 340, which leaves two
    // 50-degree gaps for the heads.
    painter.drawArc(arc, 30 * 16, 130 * 16);
    painter.drawArc(arc, 210 * 16, 130 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // An arrowhead goes at the end of each arc, at 160 and 340 degrees.
    for (const qreal end : {160.0, 340.0}) {
        const qreal a = end * std::numbers::pi / 180;
        // The y term is negated because screen y grows downward while the arc's angles run
        // counterclockwise.
        const QPointF tip = centre + QPointF(15 * std::cos(a), -15 * std::sin(a));
        const QPointF along(-std::sin(a), -std::cos(a)); // the direction the arc runs on
        // This is the outward radial direction, a quarter turn from along.
        const QPointF across(std::cos(a), -std::sin(a));
        // The head's point lies 7 ahead along the arc, and its 14-wide base lies 2 behind the
        // arc's end.
        painter.drawPolygon(
            QPolygonF({tip + along * 7, tip - along * 2 + across * 7, tip - along * 2 - across * 7}));
    }
}

} // namespace

// The index order here decides which wizard page shows which picture; kWizardPictureCount counts
// these three.
ImageList PaintedWizardPictures() {
    ImageList pictures;
    pictures.Set(0, Draw(PaintStopwatch));
    pictures.Set(1, Draw(PaintFolder));
    pictures.Set(2, Draw(PaintBoards));
    return pictures;
}
