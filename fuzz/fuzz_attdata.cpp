// The "AttData" column: attempt lines read into attempts, and the zlib stream they are stored
// as. Attempts once read must be written and read back to the same lines.

#include "core/tasks/TaskAttData.h"
#include "fuzz/FuzzColumnForms.h"
#include "fuzz/FuzzSupport.h"

namespace {

void ReadAndCheck(QByteArrayView text) {
    AttemptList attempts;
    ReadTaskAttDataText(text, attempts);
    const QByteArray written = TaskAttDataText(attempts, nullptr);
    AttemptList again;
    if (ReadTaskAttDataText(written, again))
        FuzzFail("written attempts read back as damaged", QString::fromLatin1(written));
    const QByteArray rewritten = TaskAttDataText(again, nullptr);
    if (rewritten != written)
        FuzzFail("attempts changed on their way through the column",
                 QString::fromLatin1(written) + u'\n' + QString::fromLatin1(rewritten));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ForEachColumnForm(QByteArrayView(data, static_cast<qsizetype>(size)), ReadAndCheck);
    return 0;
}
