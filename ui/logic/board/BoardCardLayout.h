#pragma once

#include "ui/logic/list/TaskRowDisplay.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The marks of a card's bottom band, in the order they are laid out.
enum class CardMark { CheckList, Memo, Repeat, TimeLimit, PlanToComplete };

// Where one mark goes, relative to the bottom band: its glyph's top left, and its text's (none
// for the note and the repeat marks).
struct CardMarkPlace {
    CardMark mark = CardMark::Memo;
    int x = 0;
    int y = 0;
    int textX = 0;
    int textY = 0;
};

struct CardPillPlace {
    int x = 0;
    int y = 0;
    std::uint32_t color = 0;
};

// A card's bands: top 32 (link, time, warning, star), title 50, then the bottom band.
struct BoardCardLayout {
    static constexpr int TopBand = 32;
    static constexpr int TitleBand = 50;
    static constexpr int GlyphSide = 14;
    static constexpr int PillWidth = 38;
    static constexpr int PillHeight = 6;
    static constexpr int PillsPerLine = 5;

    std::vector<CardMarkPlace> marks;
    std::vector<CardPillPlace> pills; // never more than ten
    int moreLabelsX = -1;             // "+n" for labels beyond the tenth; -1 when all are shown
    int moreLabelsY = 0;
    int bottomBand = 16;
    int height = 102; // the three bands and 4 more; the card's own margins come on top
};

using TextWidthFn = std::function<int(const QString&)>;

// Lays a card out from x 8, y 8 of its bottom band: check list, note, repeat, time limit and
// planned completion, each glyph followed by its text; the planned completion, the longest,
// starts a new line when it would end beyond `wrapAt`. Then the pills, five to a line, at most
// ten, each 48 apart.
BoardCardLayout LayOutCard(const TaskRowDisplay& display, int wrapAt, const TextWidthFn& textWidth);
