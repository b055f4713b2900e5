/*
 * Turns a note's rich-text document into a DocxDocument and writes it out as a Word file.
 * DocxFromNote walks the blocks in order and makes one paragraph per block, converting its
 * alignment and its left indent from pixels to points. Within a block, each fragment's character
 * format is read through RunOf and PointSizeOf, and neighbouring fragments of equal style are
 * joined into a single run. ExportNoteDocx hands the result to WriteDocx, and on failure logs the
 * reason and returns it.
 */
#include "ui/logic/notes/NoteDocx.h"

#include "core/log/Log.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// The document's lengths are pixels at 96 per inch.
constexpr double PointsPerPixel = 0.75;

// Flags are tested in order, so justify wins over center and center over right. Anything else,
// including no horizontal flag, maps to Left.
DocxAlignment AlignmentOf(Qt::Alignment alignment) {
    if (alignment.testFlag(Qt::AlignJustify))
        return DocxAlignment::Justify;
    if (alignment.testFlag(Qt::AlignHCenter))
        return DocxAlignment::Center;
    if (alignment.testFlag(Qt::AlignRight))
        return DocxAlignment::Right;
    return DocxAlignment::Left;
}

// The size the run shows in points: its own, else the document's.
double PointSizeOf(const QTextCharFormat& format, const QFont& defaultFont) {
    // The run's own size comes first, then the document font's size. A pixel size is converted at
    // 0.75, so 16 px gives 12 points. When neither has a positive size, 0 is returned.
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    if (format.hasProperty(QTextFormat::FontPixelSize) && format.intProperty(QTextFormat::FontPixelSize) > 0)
        return format.intProperty(QTextFormat::FontPixelSize) * PointsPerPixel;
    if (defaultFont.pointSizeF() > 0)
        return defaultFont.pointSizeF();
    if (defaultFont.pixelSize() > 0)
        return defaultFont.pixelSize() * PointsPerPixel;
    return 0;
}

DocxRun RunOf(const QTextCharFormat& format, const QFont& defaultFont) {
    DocxRun run;
    // Any weight from DemiBold up counts as bold, so a semi-bold run exports bold.
    run.bold = format.fontWeight() >= QFont::DemiBold;
    run.italic = format.fontItalic();
    run.underline = format.fontUnderline();
    run.strike = format.fontStrikeOut();
    run.pointSize = PointSizeOf(format, defaultFont);
    return run;
}

// Sizes are compared exactly; equal formats reach the same value through PointSizeOf.
bool SameStyle(const DocxRun& a, const DocxRun& b) {
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.strike == b.strike &&
           a.pointSize == b.pointSize;
}

} // namespace

DocxDocument DocxFromNote(const QTextDocument& document) {
    DocxDocument docx;
    const QFont defaultFont = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat blockFormat = block.blockFormat();
        DocxParagraph& paragraph = docx.paragraphs.emplace_back();
        paragraph.alignment = AlignmentOf(blockFormat.alignment());
        // Indent levels are added to the margin in pixels. For example, a margin of 20 plus 1
        // level at an indentWidth of 40 gives 60 px, which is 45 points.
        const double indentPixels = blockFormat.leftMargin() + blockFormat.indent() * document.indentWidth();
        paragraph.leftIndentPoints = indentPixels * PointsPerPixel;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QString text = fragment.text();
            // Pictures sit in the text as object replacement characters. A fragment holding only a
            // picture becomes empty and is skipped, so no empty run is left behind.
            text.remove(QChar::ObjectReplacementCharacter);
            if (text.isEmpty())
                continue;
            DocxRun run = RunOf(fragment.charFormat(), defaultFont);
            // Pieces of one style the document keeps apart make one run.
            if (!paragraph.runs.isEmpty() && SameStyle(paragraph.runs.last(), run)) {
                paragraph.runs.last().text += text;
                continue;
            }
            run.text = text;
            paragraph.runs.append(run);
        }
    }
    return docx;
}

FileWriteResult ExportNoteDocx(const QTextDocument& document, const QString& path) {
    QString error;
    if (WriteDocx(path, DocxFromNote(document), &error))
        return FileWriteResult::Success();
    LogIt(u"Note: DOCX export failed"_s, error);
    return FileWriteResult::Failure(error);
}
