#include "core/database/TaskDatabaseRead.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>

namespace {

// All columns of a file together. Ten years of daily use (15 MB of file) inflate to about twice
// the file's size; the budget allows several times that, yet keeps a crafted file of many
// columns near their cap from taking minutes and gigabytes, as every inflated byte is also read.
constexpr std::int64_t InflatedFloorBytes = std::int64_t{64} * 1024 * 1024;
constexpr std::int64_t InflatedBytesPerFileByte = 8;
constexpr std::int64_t MaxInflatedBytes = std::int64_t{1024} * 1024 * 1024;

} // namespace

std::int64_t InflatedBudgetFor(qint64 fileBytes) {
    return std::min<std::int64_t>(MaxInflatedBytes, InflatedFloorBytes + InflatedBytesPerFileByte *
                                                                             std::max<qint64>(fileBytes, 0));
}

ReadTaskDatabaseResult ReadTaskDatabase(const QString& path) {
    ReadTaskDatabaseResult read;
    read.outcome = read.table.Load(path);
    if (read.outcome.result != TaskTable::LoadResult::Loaded)
        return read;
    for (qsizetype position = 0; position < read.table.RowCount();) {
        if (read.table.RowAt(position).TaskUID().trimmed().isEmpty())
            read.table.DeleteRowAt(position);
        else
            ++position;
    }
    read.inflatedBudget = InflatedBudgetFor(read.outcome.fileBytes);
    read.decoded = DecodeTaskRows(read.table, read.inflatedBudget, DecodeThreadsFor(read.table.RowCount()));
    return read;
}

FileIdentity FileIdentity::Of(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    FileIdentity identity;
    identity.exists = true;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    identity.size = static_cast<std::int64_t>(status.st_size);
    identity.changedNs =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return identity;
}

TaskDatabasePrefetch::TaskDatabasePrefetch(QString path)
    : path_(std::move(path)), identity_(FileIdentity::Of(path_)) {
    if (!identity_.exists)
        return;
    thread_ = std::thread([this] {
        ReadTaskDatabaseResult read = ReadTaskDatabase(path_);
        // Changed while it was read: nothing of it can be trusted.
        if (FileIdentity::Of(path_) == identity_)
            result_ = std::move(read);
    });
}

TaskDatabasePrefetch::~TaskDatabasePrefetch() {
    if (thread_.joinable())
        thread_.join();
}

std::optional<ReadTaskDatabaseResult> TaskDatabasePrefetch::Take() {
    if (thread_.joinable())
        thread_.join();
    if (!result_ || FileIdentity::Of(path_) != identity_)
        return std::nullopt;
    std::optional<ReadTaskDatabaseResult> taken = std::move(result_);
    result_.reset();
    return taken;
}
