#pragma once

#include <QPixmap>

// The small white marks of task rows, cards and group headers, drawn in code once per device
// pixel ratio and reused by every paint.
enum class RowGlyph {
    CheckList,
    Memo,
    LinkWeb,
    LinkTrello,
    Repeat,
    PlanToComplete,
    TimeLimit,
    TimeSpent,
    Star,
    Warning,
    ArrowCollapsed,
    ArrowExpanded,
    Count
};

// Side of a mark in device-independent pixels: 14 for the marks, 18 for the star, the warning and
// the arrows.
int RowGlyphSide(RowGlyph glyph);

const QPixmap& RowGlyphPixmap(RowGlyph glyph, qreal devicePixelRatio);
