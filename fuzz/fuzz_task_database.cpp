// The task database reader: the direct row scanner and the XML reader must decide every input
// the same way, and whatever they read must be written back and read again unchanged.

#include "core/database/TaskPacket.h"
#include "fuzz/FuzzSupport.h"

namespace {

// What a parse gives the store: every row with its identifier and columns, and the warnings.
QString Record(const TaskPacket::ParseResult& result) {
    if (!result.readable)
        return QStringLiteral("unreadable");
    QString text;
    for (const TaskRow& row : result.rows) {
        text += QStringLiteral("row[%1]").arg(row.TaskUID());
        for (TaskColumn column : kTaskColumns)
            text += u' ' + TaskColumnName(column) + u'=' + QString::fromLatin1(row.Base64(column));
        text += u'\n';
    }
    for (const QString& warning : result.warnings)
        text += QStringLiteral("warning: ") + warning + u'\n';
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const TaskPacket::ParseResult parsed = TaskPacket::Parse(bytes);
    const TaskPacket::ParseResult general = TaskPacket::ParseWithXmlReader(bytes);
    const QString record = Record(parsed);
    if (record != Record(general))
        FuzzFail("the row scanner and the XML reader disagree", record + u'\n' + Record(general));
    if (!parsed.readable)
        return 0;

    const QByteArray written = TaskPacket::Write(parsed.rows);
    const TaskPacket::ParseResult reread = TaskPacket::Parse(written);
    if (!reread.readable || reread.rows.size() != parsed.rows.size())
        FuzzFail("a written table does not read back", QString::fromUtf8(written));
    for (qsizetype i = 0; i < parsed.rows.size(); ++i) {
        const TaskRow& before = parsed.rows[i];
        const TaskRow& after = reread.rows[i];
        bool same = before.TaskUID() == after.TaskUID();
        for (TaskColumn column : kTaskColumns)
            same = same && before.Base64(column) == after.Base64(column);
        if (!same)
            FuzzFail("a row changed on its way through the file",
                     before.TaskUID() + QStringLiteral(" / ") + after.TaskUID());
    }
    // A damaged column is written back as read, so it warns again; nothing else may.
    for (const QString& warning : reread.warnings) {
        if (!parsed.warnings.contains(warning))
            FuzzFail("a written table reads back with a new warning", warning);
    }
    return 0;
}
