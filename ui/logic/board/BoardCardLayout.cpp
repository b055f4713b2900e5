/*
 * Places a card's bottom-band marks and label pills and works out its height, using only the
 * display values and the caller's text-width function.
 */
#include "ui/logic/board/BoardCardLayout.h"

BoardCardLayout LayOutCard(const TaskRowDisplay& d, int wrapAt, const TextWidthFn& textWidth) {
    BoardCardLayout layout;
    constexpr int glyph = BoardCardLayout::GlyphSide;
    int x = 8;
    int y = 8;
    bool anyMark = false;
    // For a mark with text, x moves on by the glyph, 6, the text width and 12. For example, a
    // 30-wide check-list text moves x from 8 to 70.
    auto place = [&](CardMark mark, const QString* text, int textRaise) {
        CardMarkPlace at{mark, x, y, 0, 0};
        if (text) {
            at.textX = x + glyph + 6;
            at.textY = y - textRaise;
            x += glyph + 6 + textWidth(*text) + 12;
        } else {
            x += glyph + 12;
        }
        layout.marks.push_back(at);
        anyMark = true;
    };
    if (!d.checkListText.isEmpty())
        place(CardMark::CheckList, &d.checkListText, 2);
    if (d.hasMemo)
        place(CardMark::Memo, nullptr, 0);
    if (d.repeats)
        place(CardMark::Repeat, nullptr, 0);
    if (!d.limitText.isEmpty())
        place(CardMark::TimeLimit, &d.limitText, 2);
    if (!d.planText.isEmpty()) {
        // Only the planned completion wraps, and only when a mark already stands on its line.
        if (anyMark && x + glyph + 6 + textWidth(d.planText) > wrapAt) {
            x = 8;
            y += 24;
        }
        place(CardMark::PlanToComplete, &d.planText, 1);
    }
    // A line of marks takes 24; with none, the pills start at y 8.
    if (anyMark)
        y += 24;

    x = 8;
    const int pills = std::min(d.pillCount, MaxLabelPills);
    for (int n = 1; n <= pills; ++n) {
        if (n == BoardCardLayout::PillsPerLine + 1) {
            x = 8;
            y += 24;
        }
        layout.pills.push_back({x, y, d.pillColors[static_cast<std::size_t>(n - 1)]});
        x += 48;
    }
    if (d.labelsNotShown > 0) {
        layout.moreLabelsX = x;
        layout.moreLabelsY = y;
    }
    if (pills > 0)
        y += 8;
    layout.bottomBand = y + 8;
    layout.height = BoardCardLayout::TopBand + BoardCardLayout::TitleBand + layout.bottomBand + 4;
    return layout;
}
