#pragma once

#include "ui/controls/ImageList.h"

#include <QColor>
#include <QIcon>
#include <QPen>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

// The program's small images, drawn in code so the repository carries no image files.

// The pixels of a pixmap painted in code, without the paint engine the painting leaves on it (some
// kilobytes, held as long as the pixmap lives): for images kept while the program runs. The
// painter must have ended.
QPixmap PixelsOf(const QPixmap& painted);

// An image of `size` painted in code on a transparent ground, smoothed, kept as its pixels.
QIcon PaintIcon(QSize size, const std::function<void(QPainter&)>& paint);

// The colours the painted images share: the accent blue and its shade, a clock's face and ink,
// and the green of success.
namespace PaintedColour {
inline const QColor Accent(0x33, 0x98, 0xFE);
inline const QColor AccentDark(0x1F, 0x6F, 0xC5);
inline const QColor Face(0xEC, 0xEF, 0xF1);
inline const QColor Ink(0x45, 0x5A, 0x64);
inline const QColor Success(0x2E, 0xB8, 0x6B);
} // namespace PaintedColour

// The pen of the painted images: round ends and joins.
QPen RoundPen(const QColor& colour, qreal width);

// The named images of the program: "TrayDefault" and "TrayActive" (the tray icon while idle and
// while a task runs) and "TaskActive" (the running-task mark). A null icon for any other name.
QIcon AppResourceIcon(const QString& name);

// The popups' icons: 0 the task clock, 1 and 2 success, 3 failure, 4 version notices, 5 reports,
// 6 a task started, 7 a task stopped.
ImageList PaintedNotifyIcons();
inline constexpr int kNotifyIconCount = 8;

// The popups' close cross.
QIcon PaintedCloseGlyph();

// A white tick: the mark of the chosen colour on the group page.
QIcon PaintedCheckGlyph();

// The left column's view links in their four states.
enum class ViewIconState { PointerOver, Normal, Active, Pressed };

// The picture of view 1 to 6 (all tasks, important, this week, this month, Trello, completed);
// a null icon for any other view.
QIcon PaintedViewIcon(int view, ViewIconState state);
