// The "SData" column: its text read into a task, and the zlib stream it is stored as. What a
// task holds once read and saved must read back to the same values. (One round first: a zero
// creation time reads as now, by design.)

#include "core/database/TaskSData.h"
#include "core/tasks/ColorLabel.h"
#include "core/tasks/Task.h"
#include "fuzz/FuzzColumnForms.h"
#include "fuzz/FuzzSupport.h"
#include "lang/Clock.h"
#include "lang/DateTime.h"

namespace {

QByteArray ReadAndWrite(QByteArrayView text) {
    TZB_Task task;
    ApplyTaskSDataText(task, text);
    return TaskSDataText(task);
}

void ReadAndCheck(QByteArrayView text) {
    const QByteArray written = ReadAndWrite(ReadAndWrite(text));
    TZB_Task again;
    if (!ApplyTaskSDataText(again, written).readable)
        FuzzFail("written values do not read back", QString::fromUtf8(written));
    const QByteArray rewritten = TaskSDataText(again);
    if (rewritten != written)
        FuzzFail("values changed on their way through the column",
                 QString::fromUtf8(written) + u'\n' + QString::fromUtf8(rewritten));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Reading the zero creation time twice must give the same "now".
    static const FakeClock clock(DateTime::FromMs(DateTime::MsPerDay * 45000));
    static const bool ready = [] {
        EnsureFuzzApplication();
        CreateLabelPack();
        SetCurrentClock(&clock);
        return true;
    }();
    Q_UNUSED(ready);
    ForEachColumnForm(QByteArrayView(data, static_cast<qsizetype>(size)), ReadAndCheck);
    return 0;
}
