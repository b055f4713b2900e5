/*
 * Holds the program's single report document and writes it as a one-sheet workbook with
 * libxlsxwriter. Builders append titles, rows, separators and spacers to the global ReportSheet.
 * BuildExcel then checks the target path and, through AtomicFile, has a SheetWriter fill a
 * temporary file. SheetWriter first sets the column widths from the stored width list, then writes
 * the elements in order, one row each, with formats from a single Formats set and row heights from
 * FittedRowHeight. The first library error stops the writing and becomes the reason given to the
 * caller and the log.
 */
#include "reports/ReportDocument.h"

#include "core/log/Log.h"
#include "core/text/DateStamp.h"
#include "lang/AtomicFile.h"
#include "reports/ReportRowHeight.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

// The document behind ReportSheet, shared by every report.
TQVL_Report reportSheetInstance;

// For example, a width entry of 120 gives 120 × 130 / 256 ≈ 60.9 character widths.
constexpr double WidthStep = 130.0 / 256.0; // one width entry in digit widths
// Row heights, in points, for separator rows and spacer rows.
constexpr double SeparatorPoints = 5;
constexpr double MiniEmptyPoints = 11;
constexpr int MaxCellChars = 32767; // what a spreadsheet cell holds
constexpr lxw_color_t Blue = 0x00B0F0;
constexpr lxw_color_t LightGrey = 0xF7F7F7;
constexpr lxw_color_t White = 0xFFFFFF;

struct Formats {
    lxw_format* title = nullptr;
    lxw_format* subtitle = nullptr;
    lxw_format* header = nullptr;
    lxw_format* evenRow = nullptr;
    lxw_format* oddRow = nullptr;
    lxw_format* evenDate = nullptr;
    lxw_format* oddDate = nullptr;
    lxw_format* separator = nullptr;
    lxw_format* plainText = nullptr;
    lxw_format* plainTextNoWrap = nullptr;
};

// Every format is left-aligned and vertically centred. The indent is set only when it is positive
// and must fit in uint8_t.
lxw_format* NewFormat(lxw_workbook* book, double points, bool bold, lxw_color_t fontColour, bool wrap,
                      int indent) {
    lxw_format* format = workbook_add_format(book);
    format_set_font_size(format, points);
    if (bold)
        format_set_bold(format);
    format_set_font_color(format, fontColour);
    format_set_align(format, LXW_ALIGN_LEFT);
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    if (wrap)
        format_set_text_wrap(format);
    if (indent > 0)
        format_set_indent(format, static_cast<uint8_t>(indent));
    return format;
}

// A solid fill in the cell's colour. The library takes a solid fill's colour as the background
// colour and writes it as the pattern's foreground, which is what spreadsheet programs paint.
void SetFill(lxw_format* format, lxw_color_t colour) {
    format_set_pattern(format, LXW_PATTERN_SOLID);
    format_set_bg_color(format, colour);
}

void SetWhiteBorders(lxw_format* format) {
    format_set_border(format, LXW_BORDER_THIN);
    format_set_border_color(format, White);
}

// The date cells show the completion time: year-month-day, two blanks, hours and minutes.
constexpr const char* DateNumberFormat = "yyyy\\-mm\\-dd\\ \\ hh:mm";

// The header is bold white on blue. Table rows alternate between no fill and light grey, both with
// white borders, and the date variants add the date number format to the same two stripes.
Formats MakeFormats(lxw_workbook* book) {
    Formats f;
    f.title = NewFormat(book, 16, false, LXW_COLOR_BLACK, false, 0);
    f.subtitle = NewFormat(book, 12, false, LXW_COLOR_BLACK, false, 0);
    f.header = NewFormat(book, 10, true, White, true, 1);
    SetFill(f.header, Blue);
    SetWhiteBorders(f.header);
    f.evenRow = NewFormat(book, 10, false, LXW_COLOR_BLACK, true, 1);
    SetWhiteBorders(f.evenRow);
    f.oddRow = NewFormat(book, 10, false, LXW_COLOR_BLACK, true, 1);
    SetFill(f.oddRow, LightGrey);
    SetWhiteBorders(f.oddRow);
    f.evenDate = NewFormat(book, 10, false, LXW_COLOR_BLACK, true, 1);
    SetWhiteBorders(f.evenDate);
    format_set_num_format(f.evenDate, DateNumberFormat);
    f.oddDate = NewFormat(book, 10, false, LXW_COLOR_BLACK, true, 1);
    SetFill(f.oddDate, LightGrey);
    SetWhiteBorders(f.oddDate);
    format_set_num_format(f.oddDate, DateNumberFormat);
    f.separator = NewFormat(book, 10, true, White, true, 0);
    SetFill(f.separator, Blue);
    f.plainText = NewFormat(book, 10, false, LXW_COLOR_BLACK, true, 0);
    f.plainTextNoWrap = NewFormat(book, 10, false, LXW_COLOR_BLACK, false, 0);
    return f;
}

QString Why(lxw_error error) {
    return QString::fromUtf8(lxw_strerror(error));
}

// Writes the sheet; the first failure of the library ends it with its reason.
class SheetWriter {
public:
    SheetWriter(const TQVL_Report& report, lxw_workbook* book, lxw_worksheet* sheet)
        : report_(report), sheet_(sheet), formats_(MakeFormats(book)) {}

    // Widths are set first. Each element then takes exactly one row, even an empty one, so row
    // numbers follow the element order. Writing stops after the element where the first error
    // occurred.
    bool Write(QString* why) {
        SetColumnWidths();
        lxw_row_t row = 0;
        for (const auto& element : report_.Items()) {
            WriteElement(*element, row);
            ++row;
            if (failed_ != LXW_NO_ERROR)
                break;
        }
        if (failed_ != LXW_NO_ERROR) {
            *why = Why(failed_);
            return false;
        }
        return true;
    }

private:
    // Keeps only the first error, so the reported reason is the original cause and not a later
    // effect of it.
    void Check(lxw_error error) {
        if (error != LXW_NO_ERROR && failed_ == LXW_NO_ERROR)
            failed_ = error;
    }

    // Columns outside the list get a fixed 8.43. A width entry that is not a number reads as 0.
    double ColumnWidthChars(int column) const {
        const QStringList& widths = report_.TableCols();
        if (column < 0 || column >= widths.size())
            return 8.43;
        return widths[column].toInt() * WidthStep;
    }

    void SetColumnWidths() {
        const QStringList& widths = report_.TableCols();
        for (int n = 0; n < widths.size(); ++n)
            Check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(n), static_cast<lxw_col_t>(n),
                                       ColumnWidthChars(n), nullptr));
    }

    // Text always goes in as a string: a leading "=" never becomes a formula.
    void WriteText(lxw_row_t row, lxw_col_t column, const QString& text, lxw_format* format) {
        // An empty text writes a blank cell, so the row's fill and borders still show.
        if (text.isEmpty()) {
            Check(worksheet_write_blank(sheet_, row, column, format));
            return;
        }
        const QByteArray utf8 = Cell(text).toUtf8();
        Check(worksheet_write_string(sheet_, row, column, utf8.constData(), format));
    }

    // Cuts the text to the cell limit in UTF-16 units. If the cut leaves a high surrogate last, it
    // is dropped so no half pair is written, which leaves 32766 units.
    static QString Cell(const QString& text) {
        QString cell = text.size() > MaxCellChars ? text.left(MaxCellChars) : text;
        if (cell.size() == MaxCellChars && cell.back().isHighSurrogate())
            cell.chop(1);
        return cell;
    }

    void SetHeight(lxw_row_t row, double points) { Check(worksheet_set_row(sheet_, row, points, nullptr)); }

    // Offsets count from the begin column, which is 1-based: begin column 2 with offset 0 gives
    // library column 1, the sheet's second column.
    lxw_col_t Column(int offset) const { return static_cast<lxw_col_t>(report_.BeginCol() - 1 + offset); }

    // Measures the same cut text that is written, against the width of the column that the offset
    // maps to.
    ReportCellText Measure(const QString& text, int offset, double points, bool bold, bool wrap,
                           int indent) const {
        ReportCellText cell;
        cell.text = Cell(text);
        cell.columnWidthChars = ColumnWidthChars(report_.BeginCol() - 1 + offset);
        cell.fontPoints = points;
        cell.bold = bold;
        cell.wrap = wrap;
        cell.indent = indent;
        return cell;
    }

    // The height a table row gets: as if its first cell held five letters more.
    void FitTableRow(lxw_row_t row, const QStringList& cells) {
        QList<ReportCellText> measured;
        for (int i = 0; i < cells.size(); ++i)
            measured.append(Measure(i == 0 ? cells[i] + u"AAAAA"_s : cells[i], i, 10, false, true, 1));
        SetHeight(row, FittedRowHeight(measured));
    }

    void WriteElement(const TQVL_ReportElement& element, lxw_row_t row) {
        // Parity follows the sheet row, not the table row: sheet index 0 is row 1, which is odd
        // and gets the grey stripe.
        const bool odd = (row + 1) % 2 == 1; // row 1 of the sheet is odd
        const QStringList& cells = element.SubItems();
        switch (element.TypeIs()) {
        // Header cells are measured bold and without the padding that value rows get.
        case rtTableHeader: {
            QList<ReportCellText> measured;
            for (int i = 0; i < cells.size(); ++i) {
                WriteText(row, Column(i), cells[i], formats_.header);
                measured.append(Measure(cells[i], i, 10, true, true, 1));
            }
            SetHeight(row, FittedRowHeight(measured));
            break;
        }
        // An empty element writes nothing, and its row keeps the default height.
        case rtEmpty:
            break;
        case rtTitle:
        case rtSubTitle: {
            const bool title = element.TypeIs() == rtTitle;
            WriteText(row, Column(0), element.Text(), title ? formats_.title : formats_.subtitle);
            // Titles and subtitles are measured unwrapped at their own font size.
            SetHeight(row, FittedRowHeight({Measure(element.Text(), 0, title ? 16 : 12, false, false, 0)}));
            break;
        }
        case rtTableValues:
            for (int i = 0; i < cells.size(); ++i)
                WriteText(row, Column(i), cells[i], odd ? formats_.oddRow : formats_.evenRow);
            FitTableRow(row, cells);
            break;
        case rtSeporator:
            // Writes offsets 0 through the span, so a span of 5 paints six cells and a negative
            // span paints one.
            for (int i = 0; i <= std::max(0, element.Int()); ++i)
                Check(worksheet_write_blank(sheet_, row, Column(i), formats_.separator));
            SetHeight(row, SeparatorPoints);
            break;
        case rtMiniEmpty:
            SetHeight(row, MiniEmptyPoints);
            break;
        case rtSimpleText:
            WriteText(row, Column(0), element.Text(), formats_.plainText);
            break;
        case rtSimpleTextNoWrap:
            WriteText(row, Column(0), element.Text(), formats_.plainTextNoWrap);
            break;
        case rtSimpleTableValues:
            WriteTypedRow(row, odd, cells);
            FitTableRow(row, cells);
            break;
        }
    }

    void WriteTypedRow(lxw_row_t row, bool odd, const QStringList& cells) {
        lxw_format* stripe = odd ? formats_.oddRow : formats_.evenRow;
        lxw_format* date = odd ? formats_.oddDate : formats_.evenDate;
        // Types are matched to cells by position. A cell with no type, or with an unknown one,
        // becomes a blank even when it has text.
        const QStringList& types = report_.TableSimpleTypes();
        for (int i = 0; i < cells.size(); ++i) {
            const QString type = i < types.size() ? types[i] : QString();
            const QString& text = cells[i];
            if (type == u"S") {
                WriteText(row, Column(i), text, stripe);
            } else if (type == u"I") {
                bool ok = false;
                // Text that is not a whole number writes 0.
                const qlonglong value = text.trimmed().toLongLong(&ok);
                Check(worksheet_write_number(sheet_, row, Column(i), ok ? static_cast<double>(value) : 0,
                                             stripe));
            } else if (type == u"DT" && !text.isEmpty()) {
                // A DT cell with text becomes a date number in the date format; an empty DT cell
                // falls through to a blank.
                Check(worksheet_write_number(sheet_, row, Column(i),
                                             StampToDateTime(QStringView(text)).ToSerial(), date));
            } else {
                Check(worksheet_write_blank(sheet_, row, Column(i), stripe));
            }
        }
    }

    // Held by reference, so the report must outlive the writer.
    const TQVL_Report& report_;
    lxw_worksheet* sheet_;
    Formats formats_;
    lxw_error failed_ = LXW_NO_ERROR;
};

// The caller shows the reason; the log keeps it too.
bool Fail(QString* error, const QString& why) {
    LogIt(u"Report not written"_s, why);
    if (error)
        *error = why;
    return false;
}

} // namespace

// Points at the single instance; the pointer itself never changes.
TQVL_Report* const ReportSheet = &reportSheetInstance;

// Leaves the begin column as it was, which is why StartDocument sets it separately.
void TQVL_Report::ClearAll() {
    fItems.clear();
    fTableCols.clear();
    fTableSimpleType.clear();
}

// A null element is ignored.
void TQVL_Report::ItemsAdd(std::unique_ptr<TQVL_ReportElement> nVal) {
    if (nVal)
        fItems.push_back(std::move(nVal));
}

void TQVL_Report::AddText(TQVL_ReportType type, const QString& text) {
    auto element = std::make_unique<TQVL_ReportElement>(type);
    element->SetText(text);
    fItems.push_back(std::move(element));
}

void TQVL_Report::AddSeporator(int iValue) {
    auto element = std::make_unique<TQVL_ReportElement>(rtSeporator);
    element->SetInt(iValue);
    fItems.push_back(std::move(element));
}

// The cells are copied into the element's sub-items.
void TQVL_Report::AddRow(TQVL_ReportType type, const QStringList& cells) {
    auto element = std::make_unique<TQVL_ReportElement>(type);
    element->SubItems() = cells;
    fItems.push_back(std::move(element));
}

// Writes nothing unless the name is non-blank, is not a folder, and its folder exists or can be
// created.
bool TQVL_Report::BuildExcel(const QString& Filename, const QString& Title, QString* error) const {
    if (Filename.trimmed().isEmpty())
        return Fail(error, u"no file name"_s);
    const QFileInfo target(Filename);
    if (target.isDir())
        return Fail(error, u"the name is a folder"_s);
    if (!QDir().mkpath(target.absolutePath()))
        return Fail(error, u"the folder cannot be created"_s);

    // The library writes the file only by its name: it fills the temporary file, which then
    // replaces the target like every other file written here.
    const FileWriteResult written = AtomicFile::WriteBy(
        Filename,
        [&](const QByteArray& temporary) {
            // The lambda returns the reason for a failure, which is empty when every step
            // succeeded.
            lxw_workbook* book = workbook_new(temporary.constData());
            if (!book)
                return u"the workbook cannot be created"_s;
            QString why;
            const QByteArray sheetName = Title.toUtf8();
            // The report title becomes the sheet name; the library returns null for a name it does
            // not allow.
            lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName.constData());
            if (!sheet) {
                why = u"the sheet name is not allowed"_s;
            } else {
                SheetWriter writer(*this, book, sheet);
                // A writer failure that comes with no text still gets a reason.
                if (!writer.Write(&why) && why.isEmpty())
                    why = u"the workbook cannot be written"_s;
            }
            // Closing writes the file and frees the workbook in every case.
            const lxw_error closed = workbook_close(book);
            // The writer's reason wins over a close error, because the first failure is the cause.
            if (why.isEmpty() && closed != LXW_NO_ERROR)
                why = Why(closed);
            return why;
        },
        FileAccess::Document);
    // When AtomicFile gives no reason, a generic reason is reported.
    if (!written)
        return Fail(error, written.reason.isEmpty() ? u"the workbook cannot be written"_s : written.reason);
    return true;
}
