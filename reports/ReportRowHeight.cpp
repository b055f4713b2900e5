#include "reports/ReportRowHeight.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr double DefaultFontPoints = 11; // the workbook's default font, the width unit's base
constexpr double LineHeightFactor = 1.3; // 11 pt text needs a row of about 15 pt
constexpr double FittedRoomFactor = 1.2; // the reports' rows get a fifth more than they need
constexpr double MaxRowPoints = 409;     // the tallest row a spreadsheet stores

// East Asian wide letters take about two digit widths.
double CharWidth(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) ||
        (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60))
        return 2;
    if (c.isLowSurrogate())
        return 0; // the pair was counted by its first half
    return 1;
}

double TextWidth(QStringView text) {
    double width = 0;
    for (const QChar c : text)
        width += CharWidth(c);
    return width;
}

// Greedy wrapping at blanks; a word wider than the line breaks wherever it must.
int WrappedLines(QStringView paragraph, double lineWidth) {
    int lines = 1;
    double used = 0;
    const QList<QStringView> words = paragraph.split(u' ');
    for (const QStringView word : words) {
        double width = TextWidth(word);
        const double needed = used == 0 ? width : used + 1 + width;
        if (needed <= lineWidth) {
            used = needed;
            continue;
        }
        if (used > 0) {
            ++lines;
            used = 0;
        }
        while (width > lineWidth) {
            ++lines;
            width -= lineWidth;
        }
        used = width;
    }
    return lines;
}

} // namespace

int EstimatedLineCount(const ReportCellText& cell) {
    if (!cell.wrap)
        return 1;
    // Text of a smaller font fits more letters into the same column; bold a little fewer.
    double lineWidth = cell.columnWidthChars * DefaultFontPoints / std::max(1.0, cell.fontPoints);
    if (cell.bold)
        lineWidth *= 0.92;
    lineWidth = std::max(1.0, lineWidth - cell.indent);
    int lines = 0;
    for (const QStringView paragraph : QStringView(cell.text).split(u'\n'))
        lines += WrappedLines(paragraph, lineWidth);
    return std::max(1, lines);
}

double FittedRowHeight(const QList<ReportCellText>& cells) {
    double tallest = 0;
    for (const ReportCellText& cell : cells)
        tallest = std::max(tallest, EstimatedLineCount(cell) * cell.fontPoints * LineHeightFactor);
    if (tallest == 0)
        tallest = DefaultFontPoints * LineHeightFactor;
    return std::min(MaxRowPoints, std::round(tallest * FittedRoomFactor * 4) / 4);
}
