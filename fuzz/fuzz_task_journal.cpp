// The database's journal: whatever bytes follow a header of the file it extends, a start reads
// them without crashing, keeps only whole records, and the records it keeps are written and read
// back the same, and apply to a table.

#include "core/database/TaskJournal.h"
#include "core/database/TaskTable.h"
#include "fuzz/FuzzSupport.h"

namespace {

TaskJournalBase Base() {
    TaskJournalBase base;
    base.content = {true, 4096, 0x1234ABCDu};
    return base;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TaskJournalBase base = Base();
    static const QByteArray header = TaskJournalHeader(base.content);
    const QByteArray bytes =
        header + QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const TaskJournalContent read = ReadTaskJournal(bytes, base);
    if (read.status != TaskJournalContent::Status::Read)
        FuzzFail("a journal after its own header was not read",
                 QString::number(static_cast<int>(read.status)));
    if (read.soundBytes + read.ignoredBytes != bytes.size())
        FuzzFail("the sound and ignored bytes do not add up to the journal",
                 QString::number(read.soundBytes) + u' ' + QString::number(read.ignoredBytes));

    QByteArray written = header;
    for (const TaskJournalRecord& record : read.records)
        written += EncodeTaskJournalRecord(record);
    const TaskJournalContent again = ReadTaskJournal(written, base);
    if (again.records != read.records || again.ignoredBytes != 0)
        FuzzFail("records changed on their way through the journal", QString::number(again.records.size()));

    TaskTable table;
    table.AppendRow(TaskRow(QStringLiteral("TSK1")));
    ApplyTaskJournal(table, read.records);
    return 0;
}
