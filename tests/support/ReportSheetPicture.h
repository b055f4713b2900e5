#pragma once

#include "tests/support/XlsxReadBack.h"

#include <QStringList>

// A report sheet as lines of text, one per row, so a whole layout compares in one table:
//   ""          an empty row of default height     "MINI"      an empty row 11 pt high
//   "T:text"    a title (16 pt)                    "S:text"    a subtitle (12 pt)
//   "H:a|b"     a header row (bold, blue)          "R:a|b"     a table row
//   "SEP3"      a blue bar over three cells         "P:text"    plain text
inline QStringList ReportSheetPicture(const XlsxReadBack& sheet, int beginCol) {
    QStringList lines;
    for (int r = 1; r <= sheet.LastRow(); ++r) {
        const XlsxCell* first = sheet.Cell(r, beginCol);
        if (!first) {
            lines.append(sheet.RowHeight(r) == 11 ? QStringLiteral("MINI") : QString());
            continue;
        }
        const XlsxStyle style = sheet.Style(r, beginCol);
        const QStringList texts = sheet.RowTexts(r, beginCol);
        if (style.fontSize == 16)
            lines.append(QStringLiteral("T:") + first->value);
        else if (style.fontSize == 12)
            lines.append(QStringLiteral("S:") + first->value);
        else if (style.bold && style.fillColour.endsWith(u"00B0F0") && style.indent == 1)
            lines.append(QStringLiteral("H:") + texts.join(u'|'));
        else if (style.bold && style.fillColour.endsWith(u"00B0F0"))
            lines.append(QStringLiteral("SEP%1").arg(texts.size()));
        else if (style.indent == 1)
            lines.append(QStringLiteral("R:") + texts.join(u'|'));
        else
            lines.append(QStringLiteral("P:") + first->value);
    }
    return lines;
}
