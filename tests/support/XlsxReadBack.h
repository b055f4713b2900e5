/*
 * Loads an xlsx file written by the program under test into plain structures that tests query by
 * 1-based sheet row and column. Read requires the workbook, styles and first sheet parts, reads
 * the shared strings part only when the archive has one, and then parses each part with
 * QXmlStreamReader in a fixed order: workbook, styles, shared strings, then the sheet. The sheet
 * step needs the shared strings to resolve "s" cells, and it runs only while no error has been
 * recorded. Only the first failure, from the archive or from any XML part, is kept in `error`.
 * Lookups such as Text, Style and FindRow all go through Ref, which turns numbers into references
 * like "B3" that key the cell hash.
 */
#pragma once

#include "core/backup/ZipArchive.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <ostream>

#ifndef ZB_TESTS_QSTRING_PRINTER
#define ZB_TESTS_QSTRING_PRINTER
// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
#endif

// Reads a one-sheet xlsx file back as a spreadsheet program would start to: the archive through
// libzip, the sheet's name, the shared strings, the cell formats and the first sheet's columns,
// rows and cells. Every XML part must parse; `error` says what did not.

struct XlsxStyle {
    // Stays 0 when the xf's fontId is outside the font list or the font has no sz element.
    double fontSize = 0;
    // True whenever the font holds a b element; that element's val attribute is not read.
    bool bold = false;
    QString fontColour; // "FF000000"; empty when the font has none
    QString pattern;    // "solid", "none", ...
    QString fillColour; // the pattern's foreground colour
    // True only when the alignment's wrapText attribute is exactly "1".
    bool wrap = false;
    // 0 when the xf has no alignment element or the alignment has no indent attribute.
    int indent = 0;
    // Taken from the xf's numFmtId attribute, 0 when absent.
    int numberFormatId = 0;
    // Empty for any id that no numFmt element in the styles part defines.
    QString numberFormat; // the code of a custom number format
};

// One sheet cell as read: type becomes "n" when the c element has no t attribute, and style is the
// xf index from its s attribute, 0 when absent.
struct XlsxCell {
    QString type;  // "s" shared string, "n" number, "str"/"inlineStr"/"b"/"e" as written
    QString value; // the shared string itself for "s"
    int style = 0;
    // Set when the cell holds an f element; a cached v value, if present, still fills value.
    bool formula = false;
};

struct XlsxReadBack {
    QString sheetName;
    QHash<QString, XlsxCell> cells; // by reference ("B3")
    QMap<int, double> rowHeights;   // sheet row (1 = first) -> points, where set
    QMap<int, double> columnWidths; // sheet column (1 = first) -> width, where set
    QList<XlsxStyle> styles;        // the cell formats, by index
    // Empty while every step succeeded; otherwise it holds what ZipReader reported or the name of
    // the failing XML part with the reader's message.
    QString error;

    bool Ok() const { return error.isEmpty(); }

    // Builds the column letters from the right, base 26 without a zero digit: column 28 gives 27 %
    // 26 = 1, 'B', then c = 27 / 26 = 1 gives 'A', so Ref(3, 28) is "AB3"; column 26 gives 'Z'
    // alone.
    static QString Ref(int row, int column) {
        QString letters;
        for (int c = column; c > 0; c = (c - 1) / 26)
            letters.prepend(QChar(u'A' + (c - 1) % 26));
        return letters + QString::number(row);
    }

    // Returns a pointer into the cell hash, or nullptr when no c element carried this reference;
    // the pointer is usable only until the hash is modified.
    const XlsxCell* Cell(int row, int column) const {
        const auto found = cells.constFind(Ref(row, column));
        return found == cells.constEnd() ? nullptr : &found.value();
    }
    // Empty both for a missing cell and for a cell that had no value.
    QString Text(int row, int column) const {
        const XlsxCell* cell = Cell(row, column);
        return cell ? cell->value : QString();
    }
    // Falls back to a default XlsxStyle when the cell is missing or its style index lies outside
    // the list read from cellXfs.
    XlsxStyle Style(int row, int column) const {
        const XlsxCell* cell = Cell(row, column);
        return cell && cell->style >= 0 && cell->style < styles.size() ? styles[cell->style] : XlsxStyle();
    }
    // Unset rows and columns read as 0, the same as an explicit 0.
    double RowHeight(int row) const { return rowHeights.value(row, 0); }
    double ColumnWidth(int column) const { return columnWidths.value(column, 0); }
    // The texts of a row from `column` on, up to its last cell.
    QStringList RowTexts(int row, int column = 1) const {
        // Only a window of 64 columns from `column` is scanned for the last present cell; last
        // starts just before `column`, so a row with no cells there gives an empty list. Gaps read
        // as empty texts: cells in A1 and C1 give {A1, "", C1}.
        QStringList texts;
        int last = column - 1;
        for (int c = column; c < column + 64; ++c)
            if (Cell(row, c))
                last = c;
        for (int c = column; c <= last; ++c)
            texts.append(Text(row, c));
        return texts;
    }
    // The highest row that holds a cell or a height.
    int LastRow() const {
        // QMap keys are sorted, so lastKey is the highest row that has a height; rows are then
        // raised by any higher cell reference.
        int last = rowHeights.isEmpty() ? 0 : rowHeights.lastKey();
        for (auto it = cells.constBegin(); it != cells.constEnd(); ++it)
            last = std::max(last, RowOf(it.key()));
        return last;
    }
    // The first row, from `from` on, whose cell in `column` reads `text`; 0 when none.
    int FindRow(const QString& text, int column, int from = 1) const {
        // No sheet row is numbered 0, so 0 serves as the "not found" result.
        for (int r = from; r <= LastRow(); ++r)
            if (Text(r, column) == text)
                return r;
        return 0;
    }

    static XlsxReadBack Read(const QString& path) {
        XlsxReadBack result;
        ZipReader zip;
        // On failure Open fills error and no part is read.
        if (!zip.Open(path, &result.error))
            return result;
        QByteArray workbook;
        QByteArray styles;
        QByteArray sheet;
        QByteArray strings;
        // The || chain stops at the first entry that fails, leaving that entry's error in place.
        if (!zip.ReadEntry(QStringLiteral("xl/workbook.xml"), workbook, &result.error) ||
            !zip.ReadEntry(QStringLiteral("xl/styles.xml"), styles, &result.error) ||
            !zip.ReadEntry(QStringLiteral("xl/worksheets/sheet1.xml"), sheet, &result.error))
            return result;
        // The shared strings part is optional; without it strings stays empty and no "s" cell can
        // resolve.
        if (zip.Contains(QStringLiteral("xl/sharedStrings.xml")) &&
            !zip.ReadEntry(QStringLiteral("xl/sharedStrings.xml"), strings, &result.error))
            return result;
        // Each step reports through Check, which keeps the first error only, so a broken workbook
        // part still lets styles and shared strings run.
        result.ReadWorkbook(workbook);
        result.ReadStyles(styles);
        const QStringList shared = result.ReadSharedStrings(strings);
        // The sheet is skipped after any earlier error, so cells stay empty rather than
        // half-resolved.
        if (result.Ok())
            result.ReadSheet(sheet, shared);
        return result;
    }

private:
    // Skips the leading column letters and converts the rest: "AB12" gives 12; a reference with no
    // digits gives 0.
    static int RowOf(const QString& ref) {
        int i = 0;
        while (i < ref.size() && ref[i].isLetter())
            ++i;
        return ref.mid(i).toInt();
    }

    // Characters XML cannot hold are written as "_xHHHH_"; spreadsheet programs read them back.
    static QString Unescape(const QString& text) {
        // Built once for all calls; each match must have exactly four hex digits, so "a_x0041_b"
        // becomes "aAb".
        static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
        QString result;
        qsizetype from = 0;
        for (auto it = escaped.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            result += QStringView(text).mid(from, match.capturedStart() - from);
            // The four hex digits give one UTF-16 code unit.
            result += QChar(static_cast<char16_t>(match.captured(1).toUInt(nullptr, 16)));
            from = match.capturedEnd();
        }
        // Appends the text after the last match, or the whole text when nothing matched.
        result += QStringView(text).mid(from);
        return result;
    }

    // Records only the first error across all parts, prefixed with the part's name.
    void Check(const QXmlStreamReader& xml, const char* part) {
        if (xml.hasError() && error.isEmpty())
            error = QString::fromLatin1(part) + QStringLiteral(": ") + xml.errorString();
    }

    static QString Attr(const QXmlStreamReader& xml, const char* name) {
        return xml.attributes().value(QString::fromLatin1(name)).toString();
    }

    void ReadWorkbook(const QByteArray& bytes) {
        QXmlStreamReader xml(bytes);
        // Only the first sheet element's name is kept, since later sheets find sheetName already
        // set.
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet" &&
                sheetName.isEmpty())
                sheetName = Attr(xml, "name");
        Check(xml, "workbook");
    }

    QStringList ReadSharedStrings(const QByteArray& bytes) {
        QStringList shared;
        // An absent part gives an empty list without parsing, so it raises no error.
        if (bytes.isEmpty())
            return shared;
        QXmlStreamReader xml(bytes);
        QString current;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            // An si starts a fresh string and every t inside it, including each rich-text run, is
            // appended, so an si with runs "ab" and "c" yields "abc". Each closing si adds one
            // entry, keeping list indexes in step with the part's si order.
            if (token == QXmlStreamReader::StartElement && xml.name() == u"si")
                current.clear();
            else if (token == QXmlStreamReader::StartElement && xml.name() == u"t")
                current += Unescape(xml.readElementText());
            else if (token == QXmlStreamReader::EndElement && xml.name() == u"si")
                shared.append(current);
        }
        Check(xml, "sharedStrings");
        return shared;
    }

    void ReadStyles(const QByteArray& bytes) {
        struct Font {
            double size = 0;
            bool bold = false;
            QString colour;
        };
        struct Fill {
            QString pattern;
            QString colour;
        };
        // Custom number formats are collected wherever numFmt appears and looked up by id when an
        // xf is read.
        QHash<int, QString> numberFormats;
        QList<Font> fonts;
        QList<Fill> fills;
        QXmlStreamReader xml(bytes);
        // font, color and xf elements occur in several sections, so section says which list the
        // current element feeds; cellStyleXfs is recorded so its xf elements are not taken as cell
        // formats.
        QString section;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            // Closing a section empties it, so later elements outside it join no list.
            if (token == QXmlStreamReader::EndElement &&
                (xml.name() == u"fonts" || xml.name() == u"fills" || xml.name() == u"cellXfs"))
                section.clear();
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = xml.name();
            if (name == u"fonts" || name == u"fills" || name == u"cellXfs" || name == u"cellStyleXfs") {
                section = name.toString();
            } else if (name == u"numFmt") {
                numberFormats.insert(Attr(xml, "numFmtId").toInt(), Attr(xml, "formatCode"));
            } else if (section == u"fonts" && name == u"font") {
                // Fonts are appended in document order, so an xf's fontId indexes this list
                // directly.
                fonts.append(Font{});
            } else if (section == u"fonts" && name == u"sz" && !fonts.isEmpty()) {
                fonts.back().size = Attr(xml, "val").toDouble();
            } else if (section == u"fonts" && name == u"b" && !fonts.isEmpty()) {
                fonts.back().bold = true;
            } else if (section == u"fonts" && name == u"color" && !fonts.isEmpty()) {
                fonts.back().colour = Attr(xml, "rgb");
            } else if (section == u"fills" && name == u"patternFill") {
                // Each patternFill makes one fill, indexed by fillId in the same order.
                fills.append(Fill{Attr(xml, "patternType"), QString()});
            } else if (section == u"fills" && name == u"fgColor" && !fills.isEmpty()) {
                fills.back().colour = Attr(xml, "rgb");
            } else if (section == u"cellXfs" && name == u"xf") {
                XlsxStyle style;
                const int font = Attr(xml, "fontId").toInt();
                const int fill = Attr(xml, "fillId").toInt();
                // An id outside the list leaves the style's font or fill fields at their defaults.
                if (font >= 0 && font < fonts.size()) {
                    style.fontSize = fonts[font].size;
                    style.bold = fonts[font].bold;
                    style.fontColour = fonts[font].colour;
                }
                if (fill >= 0 && fill < fills.size()) {
                    style.pattern = fills[fill].pattern;
                    style.fillColour = fills[fill].colour;
                }
                style.numberFormatId = Attr(xml, "numFmtId").toInt();
                style.numberFormat = numberFormats.value(style.numberFormatId);
                styles.append(style);
            } else if (section == u"cellXfs" && name == u"alignment" && !styles.isEmpty()) {
                styles.back().wrap = Attr(xml, "wrapText") == u"1";
                styles.back().indent = Attr(xml, "indent").toInt();
            }
        }
        Check(xml, "styles");
    }

    void ReadSheet(const QByteArray& bytes, const QStringList& shared) {
        QXmlStreamReader xml(bytes);
        // Holds the reference of the latest c element, so the f, v and t elements that follow
        // attach to that cell.
        QString ref;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = xml.name();
            if (name == u"col") {
                // Every column from min to max inclusive gets the width, and the loop stops before
                // 16385 whatever max says.
                for (int c = Attr(xml, "min").toInt(); c <= Attr(xml, "max").toInt() && c < 16385; ++c)
                    columnWidths.insert(c, Attr(xml, "width").toDouble());
            } else if (name == u"row") {
                // Rows without an ht attribute are not recorded, so RowHeight returns 0 for them.
                if (!Attr(xml, "ht").isEmpty())
                    rowHeights.insert(Attr(xml, "r").toInt(), Attr(xml, "ht").toDouble());
            } else if (name == u"c") {
                ref = Attr(xml, "r");
                XlsxCell cell;
                cell.type = Attr(xml, "t");
                if (cell.type.isEmpty())
                    cell.type = QStringLiteral("n");
                cell.style = Attr(xml, "s").toInt();
                // A repeated reference replaces the earlier cell.
                cells.insert(ref, cell);
            } else if (name == u"f" && cells.contains(ref)) {
                cells[ref].formula = true;
            } else if (name == u"v" && cells.contains(ref)) {
                XlsxCell& cell = cells[ref];
                const QString value = xml.readElementText();
                const int index = value.toInt();
                cell.value = cell.type == u"s"
                                 ? (index >= 0 && index < shared.size() ? shared[index] : QString())
                                 : value;
            } else if (name == u"t" && cells.contains(ref)) {
                // Each t under an inline string is appended, so several runs join into one value.
                cells[ref].value += xml.readElementText(); // inline strings
            }
        }
        Check(xml, "sheet");
    }
};
