// A task's stored note: any bytes decode without harm, and a note that decodes as HTML encodes
// back to a stream that decodes to the same HTML. The bytes as HTML also go through the measure
// of what a note may hold, which must answer without building anything.

#include "core/tasks/NoteHtmlBounds.h"
#include "core/tasks/NoteStream.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A small payload limit keeps each run quick; the limit itself is what is under test.
    constexpr std::int64_t kLimit = 1 << 20;
    (void)MeasureNoteHtml(QString::fromUtf8(FuzzBytes(data, size)), NoteHtmlBounds{8, 64, 256});
    const DecodedNote note = DecodeNoteStream(FuzzBytes(data, size), kLimit);
    if (note.state == NoteStreamState::Empty && size != 0)
        FuzzFail("bytes read as no note", QString::number(size));
    if (note.state != NoteStreamState::Html)
        return 0;
    const std::optional<QByteArray> again = EncodeNoteStream(note.html, kLimit);
    if (!again)
        FuzzFail("a decoded note cannot be stored again", QString::number(note.html.size()));
    const DecodedNote back = DecodeNoteStream(*again, kLimit);
    if (back.state != NoteStreamState::Html || back.html != note.html)
        FuzzFail("a stored note does not read back", note.html.left(80));
    return 0;
}
