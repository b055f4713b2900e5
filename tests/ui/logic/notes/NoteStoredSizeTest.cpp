#include "ui/logic/notes/NoteStoredSize.h"

#include "core/log/Log.h"
#include "core/tasks/NoteHtmlBounds.h"
#include "core/tasks/NoteStream.h"
#include "ui/logic/notes/NoteEditing.h"

#include "tests/support/TestGuiApplication.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

class NoteStoredSizeTest : public GuiApplicationFirst, public ::testing::Test {
protected:
    void SetUp() override {
        SetLogSink([](const QString&) {});
    }
    void TearDown() override { SetLogSink({}); }
};

// `paragraphs` paragraphs, each of `pieces` pieces of text, every other piece bold.
void FillStyled(QTextDocument& document, int paragraphs, int pieces, const QString& text = u"word"_s) {
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    for (int p = 0; p < paragraphs; ++p) {
        if (p > 0)
            cursor.insertBlock();
        for (int i = 0; i < pieces; ++i)
            cursor.insertText(text, i % 2 == 0 ? bold : italic);
    }
}

// What the size says fits is stored: the written HTML is within every bound, whatever the
// document holds, right up to where the size says it ends.
TEST_F(NoteStoredSizeTest, WhatTheSizeSaysFitsIsStored) {
    const NoteHtmlBounds bounds;
    const struct {
        const char* name;
        std::function<void(QTextDocument&, int)> fill;
        int fits;     // a size that fits
        int tooLarge; // one that does not
    } cases[] = {
        {"styled paragraphs", [](QTextDocument& d, int n) { FillStyled(d, n, 3); }, 12000, 13000},
        {"one piece each", [](QTextDocument& d, int n) { FillStyled(d, n, 1); }, 19000, 20500},
        {"empty paragraphs", [](QTextDocument& d, int n) { d.setPlainText(QString(n, u'\n')); }, 15000,
         21000},
        {"line breaks in one paragraph",
         [](QTextDocument& d, int n) { QTextCursor(&d).insertText(u"x\u2028"_s.repeated(n)); }, 49000, 50500},
        {"list items",
         [](QTextDocument& d, int n) {
             QTextCursor cursor(&d);
             cursor.insertList(QTextListFormat::ListDisc);
             for (int i = 0; i < n; ++i) {
                 if (i > 0)
                     cursor.insertBlock();
                 cursor.insertText(u"item"_s);
             }
         },
         6000, 7000},
        {"a table",
         [](QTextDocument& d, int n) {
             QTextCursor(&d).insertTable(n, 4)->cellAt(0, 0).firstCursorPosition().insertText(u"a"_s);
         },
         1500, 1800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fits = [&c](int n) {
            QTextDocument document;
            c.fill(document, n);
            return FitsStoredNote(StoredSizeOf(document));
        };
        int low = c.fits;
        int high = c.tooLarge;
        ASSERT_TRUE(fits(low));
        ASSERT_FALSE(fits(high));
        while (high - low > 1) {
            const int middle = low + (high - low) / 2;
            (fits(middle) ? low : high) = middle;
        }
        QTextDocument largest;
        c.fill(largest, low);
        const QString html = largest.toHtml();
        EXPECT_EQ(MeasureNoteHtml(html, bounds), NoteHtmlFit::Within) << low;
        EXPECT_TRUE(EncodeNoteStream(html).has_value()) << low;
    }
}

// The running bound follows changes without walking the document, and a walk brings it back
// when it comes close.
TEST_F(NoteStoredSizeTest, TheGuardRefusesOnlyWhatCannotBeStored) {
    QTextDocument document;
    FillStyled(document, 12000, 3);
    NoteBoundsGuard guard;
    guard.Reset(document);
    ASSERT_TRUE(guard.Fits(document, {}));
    const NoteStoredSize room = StoredSizeOf(document);
    const NoteHtmlBounds bounds;
    // A paste of more runs than are left is refused, one that fits is taken.
    EXPECT_FALSE(guard.Fits(document, StoredSizeOfInsertion(0, (bounds.maxRuns - room.runs) / 3)));
    EXPECT_TRUE(guard.Fits(document, StoredSizeOfInsertion(10, 1)));
    // Many small changes raise the bound past the end; a walk finds the room still there.
    for (int i = 0; i < 2000; ++i)
        guard.Changed(1);
    EXPECT_TRUE(guard.Fits(document, StoredSizeOfInsertion(10, 1)));
}

} // namespace
