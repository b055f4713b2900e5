#pragma once

#include <QList>
#include <QString>

// The xlsx library cannot fit a row to its contents, so the report writer estimates the height
// itself: the lines each cell's text wraps into at its column's width and font size.

struct ReportCellText {
    QString text;
    double columnWidthChars = 8.43; // in widths of the default font's digit zero
    double fontPoints = 10;
    bool bold = false;
    bool wrap = true;
    int indent = 0; // in steps of about one character
};

// The lines `cell` needs: its own line breaks, then wrapping at word boundaries; at least 1.
int EstimatedLineCount(const ReportCellText& cell);

// The points a row needs for its tallest cell, with a fifth more room as the reports want it,
// never more than a spreadsheet row can take (409 pt).
double FittedRowHeight(const QList<ReportCellText>& cells);
