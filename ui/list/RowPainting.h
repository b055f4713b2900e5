#pragma once

#include "ui/list/RowGlyphs.h"

#include <QRect>
#include <QStyleOptionViewItem>

class QColor;
class QPainter;
class QString;

// Painting steps the task list's rows and the board's cards share.

// Draws one mark with its top-left at (x, y) and answers its width.
int DrawRowGlyph(QPainter* p, RowGlyph glyph, int x, int y, qreal opacity);

// A card's rounded face, a shade lighter under the pointer, with a white rim while its task runs
// or the highlight's rim while it is selected.
void PaintCardFace(QPainter* p, const QStyleOptionViewItem& option, const QRect& card, const QColor& face,
                   bool running);

// The keyboard's place: a thin light outline just inside `frame` on the entry that has the focus
// of a focused list (nothing otherwise). Cards draw it with their face.
void PaintFocusMark(QPainter* p, const QStyleOptionViewItem& option, const QRect& frame, qreal radius);

// A title wrapped by words inside `band` and cut at its bottom.
void DrawWrappedTitle(QPainter* p, const QRect& band, const QString& title);

// The entry's width for a size hint: inside a list view its viewport's width as shown now,
// otherwise the option's rectangle. Never below 120.
int EntryWidth(const QStyleOptionViewItem& option);
