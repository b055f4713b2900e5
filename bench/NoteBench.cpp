// A note's bounds under hostile input: telling a stored note past what a note may hold from its
// bytes, and a paste past it into the editor's document. Neither needs the data folder.

#include "bench/BenchSetUp.h"
#include "core/database/StreamCompression.h"
#include "core/tasks/NoteHtmlBounds.h"
#include "core/tasks/NoteStream.h"
#include "ui/logic/notes/NoteEditing.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QString>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct HostileNote {
    const char* name;
    QString html;
};

// Notes a document would take minutes or gigabytes to build.
const std::vector<HostileNote>& HostileNotes() {
    static const std::vector<HostileNote> notes = {
        {"bold and italic 40,000 deep", u"<b><i>"_s.repeated(40000) + u"x"_s},
        {"a million empty paragraphs", u"<p></p>"_s.repeated(1000000)},
        {"a million line feeds in a pre", u"<pre>"_s + QString(1000000, u'\n') + u"</pre>"_s},
        {"a million pieces in a paragraph", u"<p>"_s + u"<span>x</span>"_s.repeated(1000000) + u"</p>"_s},
    };
    return notes;
}

// A stored note past the bounds read as the editor reads one: told undecodable.
void BM_DecodeStoredNotePastTheBounds(benchmark::State& state) {
    const HostileNote& note = HostileNotes()[static_cast<size_t>(state.range(0))];
    QByteArray stream;
    if (CompressStream(NoteFormatTag.toByteArray() + note.html.toUtf8(), stream)) {
        state.SkipWithError("cannot compress the note");
        return;
    }
    for (auto _ : state) {
        const DecodedNote decoded = DecodeNoteStream(stream);
        if (decoded.state != NoteStreamState::Undecodable) {
            state.SkipWithError("read as a note");
            return;
        }
    }
    state.SetLabel(note.name);
}
BENCHMARK(BM_DecodeStoredNotePastTheBounds)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

struct HostilePaste {
    const char* name;
    QString html;
    QString text;           // empty: the data has no plain text
    qsizetype blocksBefore; // in the note pasted into
};

const std::vector<HostilePaste>& HostilePastes() {
    const NoteHtmlBounds bounds;
    const QString deep = u"<b><i>"_s.repeated(40000) + u"deep"_s;
    static const std::vector<HostilePaste> pastes = {
        {"deep HTML with its text", deep, u"deep"_s, 1},
        {"deep HTML alone", deep, {}, 1},
        {"many paragraphs with their text", u"<p>x</p>"_s.repeated(bounds.maxBlocks + 1), u"x"_s, 1},
        {"plain text of too many lines", {}, QString(bounds.maxBlocks, u'\n'), 1},
        {"HTML that fits only an emptier note", u"<p>a</p><p>b</p><p>c</p>"_s, {}, bounds.maxBlocks - 1},
    };
    return pastes;
}

// A paste past what a note may hold, at the end of a note: its plain text or nothing goes in.
// The note is made again outside the timing for each paste.
void BM_PastePastWhatANoteMayHold(benchmark::State& state) {
    const HostilePaste& paste = HostilePastes()[static_cast<size_t>(state.range(0))];
    QMimeData data;
    if (!paste.html.isEmpty())
        data.setHtml(paste.html);
    if (!paste.text.isEmpty())
        data.setText(paste.text);
    const QString before(paste.blocksBefore - 1, u'\n');
    std::unique_ptr<NoteTextDocument> document;
    for (auto _ : state) {
        state.PauseTiming();
        document = std::make_unique<NoteTextDocument>(); // the last one freed outside the timing
        document->setPlainText(before);
        QTextCursor cursor(document.get());
        cursor.movePosition(QTextCursor::End);
        state.ResumeTiming();
        benchmark::DoNotOptimize(InsertIntoNote(data, cursor));
    }
    state.SetLabel(paste.name);
}
// A fixed count: the note of 19,999 blocks takes far longer to make than the paste.
BENCHMARK(BM_PastePastWhatANoteMayHold)->DenseRange(0, 4)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    UseOffscreenScreenUnlessSet();
    QGuiApplication app(argc, argv);
    const BenchSurroundings surroundings(DateTime{});

    if (!RunBenchmarks(argc, argv))
        return 1;
    return 0;
}
