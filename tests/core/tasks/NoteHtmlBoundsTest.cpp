/*
 * Checks MeasureNoteHtml, which measures how deep elements nest and how many blocks and runs a
 * note's HTML would make, against small bounds. It also checks that DecodeNoteStream and
 * EncodeNoteStream refuse notes past the default bounds. The small cases show what the measure
 * treats as an element. End tags close whatever their case, void elements and left-open options do
 * not nest, and comments, style text, quoted values and a bare '<' open nothing.
 */
#include "core/tasks/NoteHtmlBounds.h"
#include "core/tasks/NoteStream.h"

#include "core/database/StreamCompression.h"

#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString Repeated(const QString& piece, qsizetype times) {
    return piece.repeated(times);
}

// What a note may hold, on small inputs against small bounds.
TEST(NoteHtmlBounds, MeasuresDepthBlocksAndRunsAsADocumentWouldHoldThem) {
    // Four nested elements fit and five are too deep. Four paragraphs already pass the block
    // bound, as do four line feeds kept by a pre, whether written raw or as character references.
    const NoteHtmlBounds small{4, 3, 12};
    const struct {
        const char* name;
        QString html;
        NoteHtmlFit fit;
    } cases[] = {
        {"four open inside each other", u"<b><i><u><s>x</s></u></i></b>"_s, NoteHtmlFit::Within},
        {"five open inside each other", u"<b><i><u><s><span>x</span></s></u></i></b>"_s,
         NoteHtmlFit::TooDeep},
        {"siblings do not nest", Repeated(u"<b>x</b>"_s, 5), NoteHtmlFit::Within},
        {"end tags in another case close", u"<B><I><U><S>x</s></u></i></b><b><i>y</i></b>"_s,
         NoteHtmlFit::Within},
        {"left-open options close each other", u"<select><option>a<option>b<option>c<option>d</select>"_s,
         NoteHtmlFit::Within},
        {"left-open spans stay open", Repeated(u"<span>"_s, 5), NoteHtmlFit::TooDeep},
        {"void elements hold nothing", u"<p>a<br>b<br/>c<img src=x></p>"_s, NoteHtmlFit::Within},
        {"a '>' inside a quoted value", u"<b title=\"<i><i><i><i>\"><i>x</i></b>"_s, NoteHtmlFit::Within},
        {"a comment is no element", u"<!-- <b><b><b><b><b> --><p>x</p>"_s, NoteHtmlFit::Within},
        {"a style's text is no element", u"<style>p { } <b><b><b><b><b></style><p>x</p>"_s,
         NoteHtmlFit::Within},
        {"a '<' that starts no tag is text", u"<p>1 < 2 <  3</p>"_s, NoteHtmlFit::Within},
        {"four paragraphs", Repeated(u"<p></p>"_s, 4), NoteHtmlFit::TooManyBlocks},
        {"four line feeds in kept white space", u"<pre>\n\n\n\n</pre>"_s, NoteHtmlFit::TooManyBlocks},
        {"line feeds given as references", u"<pre>&#10;&#10;&#10;&#10;</pre>"_s, NoteHtmlFit::TooManyBlocks},
        {"many pieces in one paragraph", u"<p>"_s + Repeated(u"<span>x</span>"_s, 7) + u"</p>"_s,
         NoteHtmlFit::TooManyRuns},
        {"an unfinished tag", u"<p><b title=\"x"_s, NoteHtmlFit::Within},
    };
    // Each case names itself in the failure message. An unclosed tag at the very end still counts
    // as within the bounds.
    for (const auto& c : cases)
        EXPECT_EQ(MeasureNoteHtml(c.html, small), c.fit) << c.name;
}

QByteArray Stored(const QString& html) {
    QByteArray stream;
    // The test treats a false return from CompressStream as success. The tag is put in front, as a
    // stored note holds it, so DecodeNoteStream reaches its bounds check.
    EXPECT_FALSE(CompressStream(NoteFormatTag.toByteArray() + html.toUtf8(), stream));
    return stream;
}

// Stored notes that would take the editor minutes or gigabytes to build are not read as notes
// (the editor then shows them read-only and keeps their bytes). How long telling them takes is
// measured by the notes' benchmark.
TEST(NoteHtmlBounds, AStoredNotePastTheBoundsIsUndecodable) {
    const NoteHtmlBounds bounds;
    const struct {
        const char* name;
        QString html;
    } cases[] = {
        {"bold and italic 40,000 deep", Repeated(u"<b><i>"_s, 40000) + u"x"_s},
        {"a million empty paragraphs", Repeated(u"<p></p>"_s, 1000000)},
        {"a million line feeds in a pre", u"<pre>"_s + QString(1000000, u'\n') + u"</pre>"_s},
        {"a million pieces in a paragraph", u"<p>"_s + Repeated(u"<span>x</span>"_s, 1000000) + u"</p>"_s},
    };
    for (const auto& c : cases) {
        // Past the bounds a stored note decodes as Undecodable, not Empty, and EncodeNoteStream
        // gives no value for the same HTML.
        EXPECT_EQ(DecodeNoteStream(Stored(c.html)).state, NoteStreamState::Undecodable) << c.name;
        EXPECT_FALSE(EncodeNoteStream(c.html).has_value()) << c.name << ": never written either";
    }
    // Right at the bounds a note is still one.
    const QString widest = Repeated(u"<p>x</p>\n"_s, bounds.maxBlocks);
    // A note of exactly maxBlocks paragraphs, or of exactly maxDepth nested bold tags, still
    // decodes as Html, so both bounds are inclusive.
    EXPECT_EQ(DecodeNoteStream(Stored(widest)).state, NoteStreamState::Html);
    const QString deepest = Repeated(u"<b>"_s, bounds.maxDepth) + u"x"_s;
    EXPECT_EQ(DecodeNoteStream(Stored(deepest)).state, NoteStreamState::Html);
}

} // namespace
