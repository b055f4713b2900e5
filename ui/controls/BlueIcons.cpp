#include "ui/controls/BlueIcons.h"

#include "ui/controls/PaintedIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace {

const QColor kBlue(0x4F, 0xC3, 0xF7);
constexpr qreal kStroke = 1.6;

using SymbolPainter = void (*)(QPainter&);

// Every symbol is drawn in 18x18 logical units with the blue outline pen and no fill; a symbol
// that needs a solid part sets the brush itself.
void Outline(QPainter& p) {
    p.setPen(QPen(kBlue, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

void Solid(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
}

QPointF OnCircle(QPointF centre, qreal radius, qreal degrees) {
    const qreal rad = degrees * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::cos(rad), -radius * std::sin(rad));
}

void Dot(QPainter& p) {
    Solid(p);
    p.drawEllipse(QPointF(9, 9), 2, 2);
}

void Calendar(QPainter& p) {
    p.drawRoundedRect(QRectF(2.5, 3.5, 13, 12), 1.5, 1.5);
    p.drawLine(QPointF(2.5, 7), QPointF(15.5, 7));
    p.drawLine(QPointF(6, 2), QPointF(6, 5));
    p.drawLine(QPointF(12, 2), QPointF(12, 5));
}

void CalendarPeriod(QPainter& p) {
    Calendar(p);
    Solid(p);
    p.drawRect(QRectF(5, 9.5, 3, 2.5));
}

void CalendarMonth(QPainter& p) {
    Calendar(p);
    Solid(p);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(4.5 + col * 3.3, 9 + row * 3, 2, 1.8));
}

void CalendarDone(QPainter& p) {
    Calendar(p);
    p.drawPolyline(QPolygonF({QPointF(5.5, 11), QPointF(8, 13.3), QPointF(12.5, 9)}));
}

void Sun(QPainter& p) {
    p.drawEllipse(QPointF(9, 9), 3.2, 3.2);
    for (int k = 0; k < 8; ++k)
        p.drawLine(OnCircle({9, 9}, 5.5, k * 45.0), OnCircle({9, 9}, 7.5, k * 45.0));
}

void Play(QPainter& p) {
    Solid(p);
    p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(15, 9), QPointF(5, 15)}));
}

void Check(QPainter& p) {
    p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3, 9.5), QPointF(7, 13.5), QPointF(15, 4.5)}));
}

// A crossed-out circle: something switched off.
void Off(QPainter& p) {
    p.drawEllipse(QPointF(9, 9), 6.5, 6.5);
    p.drawLine(QPointF(4.4, 13.6), QPointF(13.6, 4.4));
}

void Star(QPainter& p) {
    QPolygonF star;
    for (int k = 0; k < 10; ++k)
        star << OnCircle({9, 9.6}, k % 2 == 0 ? 7.8 : 3.3, 90.0 + k * 36.0);
    p.setBrush(kBlue);
    p.drawPolygon(star);
}

void Trash(QPainter& p) {
    p.drawLine(QPointF(3, 4.5), QPointF(15, 4.5));
    p.drawPolyline(QPolygonF({QPointF(7, 4.5), QPointF(7, 2.5), QPointF(11, 2.5), QPointF(11, 4.5)}));
    p.drawPolyline(
        QPolygonF({QPointF(4.5, 4.5), QPointF(5.5, 15.5), QPointF(12.5, 15.5), QPointF(13.5, 4.5)}));
    p.drawLine(QPointF(9, 7.5), QPointF(9, 13));
}

void Magnifier(QPainter& p) {
    p.drawEllipse(QPointF(7.5, 7.5), 4.8, 4.8);
    p.setPen(QPen(kBlue, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11.2, 11.2), QPointF(15.5, 15.5));
}

// A card on a board: a rounded card with two text lines.
void Card(QPainter& p) {
    p.drawRoundedRect(QRectF(2.5, 3.5, 13, 11), 2, 2);
    p.drawLine(QPointF(5.5, 7.5), QPointF(12.5, 7.5));
    p.drawLine(QPointF(5.5, 10.5), QPointF(10, 10.5));
}

void CardAdd(QPainter& p) {
    p.drawRoundedRect(QRectF(1.5, 3.5, 10, 9), 2, 2);
    p.drawLine(QPointF(4, 7), QPointF(9, 7));
    p.drawLine(QPointF(14, 9.5), QPointF(14, 16.5));
    p.drawLine(QPointF(10.5, 13), QPointF(17.5, 13));
}

void Board(QPainter& p) {
    p.drawRoundedRect(QRectF(2.5, 2.5, 13, 13), 2, 2);
    Solid(p);
    p.drawRect(QRectF(5, 5, 3, 8));
    p.drawRect(QRectF(10, 5, 3, 5));
}

void Chain(QPainter& p) {
    p.save();
    p.translate(9, 9);
    p.rotate(-45);
    p.drawRoundedRect(QRectF(-7.5, -2.6, 8, 5.2), 2.6, 2.6);
    p.drawRoundedRect(QRectF(-0.5, -2.6, 8, 5.2), 2.6, 2.6);
    p.restore();
}

// A text field: a capital T over the field's base line.
void TextField(QPainter& p) {
    p.drawLine(QPointF(4.5, 3.5), QPointF(13.5, 3.5));
    p.drawLine(QPointF(9, 3.5), QPointF(9, 12.5));
    p.drawLine(QPointF(2.5, 15.5), QPointF(15.5, 15.5));
}

void Pencil(QPainter& p) {
    p.drawPolygon(QPolygonF(
        {QPointF(3, 15), QPointF(3.8, 11.4), QPointF(12.2, 3), QPointF(15, 5.8), QPointF(6.6, 14.2)}));
    p.drawLine(QPointF(10.4, 4.8), QPointF(13.2, 7.6));
}

void Stopwatch(QPainter& p) {
    p.drawEllipse(QPointF(9, 10.5), 6, 6);
    p.drawLine(QPointF(7, 2), QPointF(11, 2));
    p.drawLine(QPointF(9, 2), QPointF(9, 4.5));
    p.drawLine(QPointF(14, 4.8), QPointF(15.3, 3.5));
    p.drawLine(QPointF(9, 10.5), QPointF(11.5, 8));
}

void Clock(QPainter& p) {
    p.drawEllipse(QPointF(9, 9), 7, 7);
    p.drawPolyline(QPolygonF({QPointF(9, 4.5), QPointF(9, 9), QPointF(12, 11)}));
}

void Hourglass(QPainter& p) {
    p.drawLine(QPointF(4, 2.5), QPointF(14, 2.5));
    p.drawLine(QPointF(4, 15.5), QPointF(14, 15.5));
    p.drawPolyline(
        QPolygonF({QPointF(5.5, 2.5), QPointF(5.5, 5), QPointF(9, 9), QPointF(5.5, 13), QPointF(5.5, 15.5)}));
    p.drawPolyline(QPolygonF(
        {QPointF(12.5, 2.5), QPointF(12.5, 5), QPointF(9, 9), QPointF(12.5, 13), QPointF(12.5, 15.5)}));
    Solid(p);
    p.drawPolygon(QPolygonF({QPointF(9, 12), QPointF(11.8, 15), QPointF(6.2, 15)}));
}

void Tag(QPainter& p) {
    p.drawPolygon(
        QPolygonF({QPointF(2.5, 2.5), QPointF(9, 2.5), QPointF(15.5, 9), QPointF(9, 15.5), QPointF(2.5, 9)}));
    p.drawEllipse(QPointF(6, 6), 1.2, 1.2);
}

void Person(QPainter& p) {
    p.drawEllipse(QPointF(9, 5.5), 3.3, 3.3);
    p.drawArc(QRectF(3, 10.5, 12, 10), 0, 180 * 16);
    p.drawLine(QPointF(3, 15.5), QPointF(15, 15.5));
}

void OpenLink(QPainter& p) {
    p.drawPolyline(QPolygonF(
        {QPointF(8, 3.5), QPointF(3.5, 3.5), QPointF(3.5, 14.5), QPointF(14.5, 14.5), QPointF(14.5, 10)}));
    p.drawLine(QPointF(8.5, 9.5), QPointF(15, 3));
    p.drawPolyline(QPolygonF({QPointF(10.5, 3), QPointF(15, 3), QPointF(15, 7.5)}));
}

void Plus(QPainter& p) {
    p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 3), QPointF(9, 15));
    p.drawLine(QPointF(3, 9), QPointF(15, 9));
}

// A written page: a sheet with lines of text.
void Note(QPainter& p) {
    p.drawRoundedRect(QRectF(3.5, 2.5, 11, 13), 1.5, 1.5);
    for (qreal y : {6.0, 9.0, 12.0})
        p.drawLine(QPointF(6, y), QPointF(12, y));
}

void File(QPainter& p) {
    p.drawPolygon(QPolygonF(
        {QPointF(4, 2.5), QPointF(10.5, 2.5), QPointF(14, 6), QPointF(14, 15.5), QPointF(4, 15.5)}));
    p.drawPolyline(QPolygonF({QPointF(10.5, 2.5), QPointF(10.5, 6), QPointF(14, 6)}));
}

void Report(QPainter& p) {
    p.drawRoundedRect(QRectF(3.5, 2.5, 11, 13), 1.5, 1.5);
    Solid(p);
    p.drawRect(QRectF(6, 9, 1.8, 4));
    p.drawRect(QRectF(8.6, 6, 1.8, 7));
    p.drawRect(QRectF(11.2, 10.5, 1.3, 2.5));
}

// A toothed wheel: settings.
void Gear(QPainter& p) {
    for (int k = 0; k < 8; ++k)
        p.drawLine(OnCircle({9, 9}, 5, k * 45.0), OnCircle({9, 9}, 7.5, k * 45.0));
    p.drawEllipse(QPointF(9, 9), 5, 5);
    p.drawEllipse(QPointF(9, 9), 2, 2);
}

// Three bars of different heights: charts.
void Bars(QPainter& p) {
    p.drawLine(QPointF(2.5, 15.5), QPointF(15.5, 15.5));
    Solid(p);
    p.drawRect(QRectF(4, 9, 2.4, 5));
    p.drawRect(QRectF(7.8, 4, 2.4, 10));
    p.drawRect(QRectF(11.6, 7, 2.4, 7));
}

// Text lines aligned left, centred, right or to both edges.
void AlignedLines(QPainter& p, int align) {
    const qreal widths[] = {12, 8, 12, 7};
    for (int k = 0; k < 4; ++k) {
        const qreal width = align == 3 ? 12 : widths[k];
        const qreal left = align == 0 || align == 3 ? 3 : align == 1 ? 9 - width / 2 : 15 - width;
        p.drawLine(QPointF(left, 4 + k * 3.4), QPointF(left + width, 4 + k * 3.4));
    }
}
void AlignLeft(QPainter& p) {
    AlignedLines(p, 0);
}
void AlignCenter(QPainter& p) {
    AlignedLines(p, 1);
}
void AlignRight(QPainter& p) {
    AlignedLines(p, 2);
}
void AlignJustify(QPainter& p) {
    AlignedLines(p, 3);
}

// A circular arrow turning back: restore.
void Restore(QPainter& p) {
    p.drawArc(QRectF(3, 3, 12, 12), 120 * 16, 270 * 16);
    Solid(p);
    const QPointF tip = OnCircle({9, 9}, 6, 120);
    p.drawPolygon(QPolygonF({tip + QPointF(-3.5, -0.5), tip + QPointF(1.8, -2.5), tip + QPointF(0.5, 2.8)}));
}

void Cross(QPainter& p) {
    p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(14, 14));
    p.drawLine(QPointF(14, 4), QPointF(4, 14));
}

// A thin divider between the search field and its buttons.
void Divider(QPainter& p) {
    p.drawLine(QPointF(9, 3), QPointF(9, 15));
}

void Plug(QPainter& p) {
    p.drawRoundedRect(QRectF(4.5, 6, 9, 6), 1.5, 1.5);
    p.drawLine(QPointF(7, 2.5), QPointF(7, 6));
    p.drawLine(QPointF(11, 2.5), QPointF(11, 6));
    p.drawLine(QPointF(9, 12), QPointF(9, 15.5));
}

void Unplugged(QPainter& p) {
    Plug(p);
    p.drawLine(QPointF(2.5, 15.5), QPointF(15.5, 2.5));
}

void Clipboard(QPainter& p) {
    p.drawRoundedRect(QRectF(3.5, 3.5, 11, 12), 1.5, 1.5);
    Solid(p);
    p.drawRoundedRect(QRectF(6.5, 2, 5, 3), 1, 1);
    Outline(p);
    p.drawLine(QPointF(6, 9), QPointF(12, 9));
    p.drawLine(QPointF(6, 12), QPointF(10, 12));
}

// Choose from elsewhere: the three dots of a browse button.
void Browse(QPainter& p) {
    p.drawRoundedRect(QRectF(2.5, 4.5, 13, 9), 2, 2);
    Solid(p);
    for (qreal x : {6.0, 9.0, 12.0})
        p.drawEllipse(QPointF(x, 9), 1.1, 1.1);
}

// A speech bubble with a dot: a page that talks to the user.
void DialogMark(QPainter& p) {
    p.drawPolygon(QPolygonF({QPointF(2.5, 3), QPointF(15.5, 3), QPointF(15.5, 12), QPointF(8, 12),
                             QPointF(4.5, 15.5), QPointF(4.5, 12), QPointF(2.5, 12)}));
    Solid(p);
    p.drawEllipse(QPointF(9, 7.5), 1.4, 1.4);
}

void Folder(QPainter& p) {
    p.drawPolygon(QPolygonF({QPointF(2, 4), QPointF(7, 4), QPointF(8.5, 5.8), QPointF(16, 5.8),
                             QPointF(16, 14.5), QPointF(2, 14.5)}));
}

void MenuDots(QPainter& p) {
    Solid(p);
    for (qreal y : {4.0, 9.0, 14.0})
        p.drawEllipse(QPointF(9, y), 1.6, 1.6);
}

void Globe(QPainter& p) {
    p.drawEllipse(QPointF(9, 9), 7, 7);
    p.drawEllipse(QPointF(9, 9), 3, 7);
    p.drawLine(QPointF(2, 9), QPointF(16, 9));
}

void Lightning(QPainter& p) {
    Solid(p);
    p.drawPolygon(QPolygonF({QPointF(10.5, 1.5), QPointF(4, 10), QPointF(8.5, 10), QPointF(7, 16.5),
                             QPointF(14, 7.5), QPointF(9.5, 7.5)}));
}

// Save to file: an arrow down into a tray.
void Download(QPainter& p) {
    p.drawLine(QPointF(9, 2.5), QPointF(9, 11));
    p.drawPolyline(QPolygonF({QPointF(5.5, 7.5), QPointF(9, 11), QPointF(12.5, 7.5)}));
    p.drawPolyline(
        QPolygonF({QPointF(2.5, 11.5), QPointF(2.5, 15.5), QPointF(15.5, 15.5), QPointF(15.5, 11.5)}));
}

void Floppy(QPainter& p) {
    p.drawPolygon(QPolygonF(
        {QPointF(2.5, 2.5), QPointF(13, 2.5), QPointF(15.5, 5), QPointF(15.5, 15.5), QPointF(2.5, 15.5)}));
    p.drawRect(QRectF(5.5, 2.5, 6, 4));
    p.drawRect(QRectF(5, 10, 8, 5.5));
}

void List(QPainter& p) {
    for (qreal y : {4.5, 9.0, 13.5})
        p.drawLine(QPointF(7, y), QPointF(15.5, y));
    Solid(p);
    for (qreal y : {4.5, 9.0, 13.5})
        p.drawEllipse(QPointF(3.5, y), 1.3, 1.3);
}

// A label's colour ribbon.
void Bookmark(QPainter& p) {
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF(
        {QPointF(4.5, 2.5), QPointF(13.5, 2.5), QPointF(13.5, 15.5), QPointF(9, 11.5), QPointF(4.5, 15.5)}));
}

void Window(QPainter& p) {
    p.drawRoundedRect(QRectF(2.5, 3.5, 13, 11), 1.5, 1.5);
    p.drawLine(QPointF(2.5, 6.5), QPointF(15.5, 6.5));
}

void ToTray(QPainter& p) {
    p.drawLine(QPointF(9, 2.5), QPointF(9, 10.5));
    p.drawPolyline(QPolygonF({QPointF(5.5, 7), QPointF(9, 10.5), QPointF(12.5, 7)}));
    p.drawLine(QPointF(3, 15), QPointF(15, 15));
}

struct BlueSymbol {
    int index;
    SymbolPainter paint;
};

// Which picture each index shows; every other index gets the plain dot.
constexpr BlueSymbol kSymbols[] = {
    {0, CalendarPeriod}, // summary period link
    {1, CalendarMonth},  // per month
    {5, Play},           // run task
    {7, Check},          // completed
    {8, Off},            // new tasks from cards: turn off
    {9, Star},           // important
    {11, Trash},         // remove
    {12, Magnifier},     // search
    {13, Card},          // card
    {14, Chain},         // task link
    {15, TextField},     // text field
    {16, Stopwatch},     // attempt editor
    {17, Tag},           // category
    {18, Person},        // client
    {19, Clock},         // time
    {20, CalendarDone},  // completion period
    {23, Pencil},        // edit text, rename
    {24, OpenLink},      // open a link
    {25, Plus},          // add
    {26, Note},          // working notes
    {27, Gear},          // settings
    {28, Bars},          // charts
    {29, AlignLeft},     // text aligned left
    {30, AlignCenter},   // centred
    {31, AlignRight},    // aligned right
    {32, AlignJustify},  // justified
    {33, Board},         // board
    {34, Bookmark},      // colour labels
    {35, Plug},          // connect
    {37, File},          // file
    {38, Restore},       // restore
    {39, Cross},         // clear
    {40, Divider},       // search bar divider
    {41, Unplugged},     // disconnect
    {44, Report},        // reports
    {45, Clipboard},     // paste
    {46, Browse},        // choose
    {48, DialogMark},    // dialogs, the wizard, charts
    {51, Folder},        // folder, group
    {52, MenuDots},      // menu
    {55, Globe},         // language
    {61, Lightning},     // trigger
    {64, Download},      // save to file
    {65, Floppy},        // save
    {66, List},          // list
    {69, Sun},           // per day
    {71, Window},        // show the window
    {72, ToTray},        // minimise to tray
    {75, Hourglass},     // tasks with recorded time
    {76, CardAdd},       // create cards
    {93, Note},          // task note
};

QPixmap PaintAt(SymbolPainter paint, qreal ratio) {
    const int side = qRound(kBlueIconSide * ratio);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(ratio, ratio);
    Outline(painter);
    paint(painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return PixelsOf(pixmap);
}

QIcon BlueIcon(SymbolPainter paint) {
    QIcon icon;
    // A second, doubled pixmap keeps the thin strokes sharp on high-density screens.
    for (qreal ratio : {1.0, 2.0})
        icon.addPixmap(PaintAt(paint, ratio));
    return icon;
}

ImageList PaintBlueIcons() {
    ImageList images;
    const QIcon dot = BlueIcon(Dot);
    for (int index = 0; index < kBlueIconCount; ++index)
        images.Set(index, dot);
    for (const BlueSymbol& symbol : kSymbols)
        images.Set(symbol.index, BlueIcon(symbol.paint));
    return images;
}

} // namespace

ImageList PaintedBlueIcons() {
    // Painted once: the main window, the note editor and the charts page each ask for the set at
    // start, and painting it takes several milliseconds. The copies share the pixmaps.
    static const ImageList images = PaintBlueIcons();
    return images;
}
