#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where notification popups sit on the desktop work area. They stack upwards from the
// bottom-right corner (or downwards from the top-right corner), 16 pixels apart; when a column
// is full the next popup opens a new column to the left. Widget-free so it can be checked as a
// table of cases.
namespace PopupLayout {

inline constexpr int kGap = 16;
// Extra room kept free above the bottom edge of the work area.
inline constexpr int kBottomReserve = 20;

// The top of the first popup of a column.
int ColumnStartY(const QRect& desktop, int height, bool fromTop);

// The place of a new popup of `size`, given the open popups (oldest first) where they were put.
QPoint PlaceNewPopup(const QRect& desktop, const QSize& size, const QList<QRect>& openPopups, bool fromTop);

// The places of all open popups (sizes oldest first) laid out afresh, so the gaps left by closed
// popups close.
QList<QPoint> LayOutPopups(const QRect& desktop, const QList<QSize>& sizes, bool fromTop);

} // namespace PopupLayout
