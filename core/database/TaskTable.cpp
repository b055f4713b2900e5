#include "core/database/TaskTable.h"

#include "core/database/TaskPacket.h"

#include <QFile>
#include <QFileInfo>

#include <future>

using namespace Qt::StringLiterals;

QByteArray TaskTable::TemplateBytes() {
    return TaskPacket::TemplateBytes();
}

TaskTable::LoadOutcome TaskTable::Load(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return {LoadResult::Missing, u"%1 does not exist"_s.arg(path), {}};
    }
    // A folder, pipe or device could block or never end.
    if (!info.isFile()) {
        return {LoadResult::ReadFailed, u"%1 is not a regular file"_s.arg(path), {}};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {LoadResult::ReadFailed, u"cannot open %1: %2"_s.arg(path, file.errorString()), {}};
    }
    // Checked before reading, so a huge file is never pulled into memory.
    if (info.size() > TaskPacket::kMaxFileBytes) {
        return {LoadResult::Unreadable,
                u"%1 is larger than %2 bytes"_s.arg(path).arg(TaskPacket::kMaxFileBytes),
                {}};
    }
    // Mapped rather than read where the system allows it: the mapping takes its pages from the
    // file cache, while reading fills as many fresh pages of memory, each a page fault, which is
    // a large part of the first load of a large file. The rows decode what they keep, so the
    // mapping ends with the parse. The program never rewrites the file in place (AtomicFile
    // writes a new one and renames it), so the mapped bytes stay as they are; only another
    // program cutting the file short during the parse could make a read of it fail.
    const qint64 size = file.size();
    uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
    QByteArray bytes;
    if (mapped != nullptr) {
        bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), size);
    } else {
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            return {LoadResult::ReadFailed, u"cannot read %1: %2"_s.arg(path, file.errorString()), {}};
        }
    }
    LoadOutcome outcome = LoadFromBytes(bytes);
    bytes.clear();
    if (mapped != nullptr) {
        file.unmap(mapped);
    }
    if (outcome.result != LoadResult::Loaded) {
        outcome.message = u"%1 is not a task database: %2"_s.arg(path, outcome.message);
    }
    return outcome;
}

TaskTable::LoadOutcome TaskTable::LoadFromBytes(const QByteArray& bytes) {
    // The sum that names the file a journal extends reads the same bytes beside the parse, off the
    // load's path.
    std::future<FileContentId> content =
        std::async(std::launch::async, [&bytes] { return FileContentId::Of(bytes); });
    TaskPacket::ParseResult parsed = TaskPacket::Parse(bytes);
    if (!parsed.readable) {
        return {LoadResult::Unreadable, parsed.error, {}};
    }
    rows_ = std::move(parsed.rows);
    index_.clear();
    indexStale_ = true;
    return {LoadResult::Loaded, {}, std::move(parsed.warnings), bytes.size(), content.get()};
}

QByteArray TaskTable::ToBytes() const {
    return TaskPacket::Write(rows_);
}

FileWriteResult TaskTable::Save(const QString& path) const {
    return SaveRows(rows_, path);
}

FileWriteResult TaskTable::SaveRows(const QList<TaskRow>& rows, const QString& path, FileContentId* written) {
    // The rows go to the file from where they are kept: the packet is never put together in
    // memory, which would take a second copy of the whole file and a fresh buffer per save.
    AtomicFile file(path);
    FileContentSum sum;
    TaskPacket::WriteInPieces(rows, [&file, &sum, written](std::span<const QByteArrayView> pieces) {
        if (written)
            for (const QByteArrayView piece : pieces)
                sum.Add(piece);
        return file.AppendPieces(pieces);
    });
    const FileWriteResult result = file.Commit();
    if (result && written)
        *written = sum.Id();
    return result;
}

qsizetype TaskTable::FindRow(const QString& taskUid) const {
    RebuildIndexIfStale();
    return index_.value(taskUid, -1);
}

qsizetype TaskTable::AppendRow(TaskRow row) {
    const qsizetype position = rows_.size();
    if (!indexStale_ && !index_.contains(row.TaskUID())) {
        index_.insert(row.TaskUID(), position);
    }
    rows_.append(std::move(row));
    return position;
}

qsizetype TaskTable::DeleteRows(const QString& taskUid) {
    const qsizetype removed = rows_.removeIf([&](const TaskRow& row) { return row.TaskUID() == taskUid; });
    if (removed > 0) {
        indexStale_ = true;
    }
    return removed;
}

void TaskTable::DeleteRowAt(qsizetype position) {
    rows_.removeAt(position);
    indexStale_ = true;
}

void TaskTable::Clear() {
    rows_.clear();
    index_.clear();
    indexStale_ = false;
}

void TaskTable::RebuildIndexIfStale() const {
    if (!indexStale_) {
        return;
    }
    index_.clear();
    index_.reserve(rows_.size());
    // Backwards, so the first of repeated identifiers is the one that stays.
    for (qsizetype i = rows_.size() - 1; i >= 0; --i) {
        index_.insert(rows_[i].TaskUID(), i);
    }
    indexStale_ = false;
}
