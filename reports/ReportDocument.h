#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A report as an ordered list of elements, written in one step as a one-sheet xlsx workbook.
// Every report shares one look: a large title, a subtitle, a blue header row, rows striped
// white and light grey, blue separator bars.

enum TQVL_ReportType {
    rtTableHeader,       // one header cell per sub-item
    rtEmpty,             // an empty row of default height
    rtTitle,             // the text, large
    rtSubTitle,          // the text, medium
    rtTableValues,       // one text cell per sub-item, striped by the sheet row's parity
    rtSeporator,         // an empty blue bar 5 pt high over Int + 1 cells
    rtMiniEmpty,         // an empty row 11 pt high
    rtSimpleText,        // the text, wrapped
    rtSimpleTextNoWrap,  // the text, not wrapped
    rtSimpleTableValues, // one cell per sub-item, typed by the document's column types
};

class TQVL_ReportElement {
public:
    explicit TQVL_ReportElement(TQVL_ReportType type = rtEmpty) : fType(type) {}

    TQVL_ReportType TypeIs() const { return fType; }
    const QString& Text() const { return fText; }
    void SetText(const QString& text) { fText = text; }
    int Int() const { return fInteger; }
    void SetInt(int value) { fInteger = value; }
    QStringList& SubItems() { return fSubItems; }
    const QStringList& SubItems() const { return fSubItems; }

private:
    TQVL_ReportType fType;
    QString fText;
    int fInteger = 0;
    QStringList fSubItems;
};

class TQVL_Report {
public:
    TQVL_Report() = default;
    TQVL_Report(const TQVL_Report&) = delete;
    TQVL_Report& operator=(const TQVL_Report&) = delete;

    // Empties the elements, the widths and the types; BeginCol stays.
    void ClearAll();
    // A column width, in steps of 130/256 of a digit; the first entry is the sheet's first column.
    void TableAddCol(const QString& nVal) { fTableCols.append(nVal); }
    // "S" text, "I" whole number, "DT" date and time from a stamp; anything else leaves the cell.
    void AddSimpleTableType(const QString& nType) { fTableSimpleType.append(nType); }
    void ItemsAdd(std::unique_ptr<TQVL_ReportElement> nVal);
    void AddTitle(const QString& nTitle) { AddText(rtTitle, nTitle); }
    void AddSubTitle(const QString& nTitle) { AddText(rtSubTitle, nTitle); }
    void AddSimpleText(const QString& nText) { AddText(rtSimpleText, nText); }
    void AddSimpleTextNoWrap(const QString& nText) { AddText(rtSimpleTextNoWrap, nText); }
    void AddEmpty() { AddText(rtEmpty, {}); }
    void AddMiniEmpty() { AddText(rtMiniEmpty, {}); }
    // A bar over the begin column and `iValue` further columns.
    void AddSeporator(int iValue);
    // A header or table row of the given kind with its cells, left to right.
    void AddRow(TQVL_ReportType type, const QStringList& cells);

    // The sheet column (1 = first) every element starts in.
    int BeginCol() const { return fBeginCol; }
    void SetBeginCol(int value) { fBeginCol = value < 1 ? 1 : value; }

    const QStringList& TableCols() const { return fTableCols; }
    const QStringList& TableSimpleTypes() const { return fTableSimpleType; }
    const std::vector<std::unique_ptr<TQVL_ReportElement>>& Items() const { return fItems; }

    // Writes the document as a new workbook with one sheet named `Title`. The file is written
    // whole beside the target and renamed over it, so a failure keeps any existing file as it
    // was and leaves no temporary file. False with the reason in `error` when nothing was written.
    bool BuildExcel(const QString& Filename, const QString& Title, QString* error = nullptr) const;

private:
    void AddText(TQVL_ReportType type, const QString& text);

    QStringList fTableCols;
    QStringList fTableSimpleType;
    std::vector<std::unique_ptr<TQVL_ReportElement>> fItems;
    int fBeginCol = 2; // the first sheet column stays empty as a narrow margin
};

// The one report document of the program; every report builder fills and writes it.
extern TQVL_Report* const ReportSheet;
