#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <array>
#include <utility>

// The binary columns of a task row, in the order a row writes them.
enum class TaskColumn { Memo, SData, AttData };
inline constexpr std::array<TaskColumn, 3> kTaskColumns = {TaskColumn::Memo, TaskColumn::SData,
                                                           TaskColumn::AttData};

// The column's attribute name in the file.
constexpr QLatin1StringView TaskColumnName(TaskColumn column) {
    constexpr std::array<QLatin1StringView, 3> names = {QLatin1StringView("Memo"), QLatin1StringView("SData"),
                                                        QLatin1StringView("AttData")};
    return names[static_cast<size_t>(column)];
}

// One row of the task table: the task identifier and three binary columns.
//
// The columns are kept as the Base64 text they were read as and decoded only when asked for,
// so saving the table re-encodes just the rows that changed. An empty column means "no data";
// setting empty bytes clears the column.
class TaskRow {
public:
    TaskRow() = default;
    explicit TaskRow(QString taskUid) : taskUid_(std::move(taskUid)) {}

    // No setter: the table indexes rows by identifier.
    const QString& TaskUID() const { return taskUid_; }

    QByteArray Memo() const { return Bytes(TaskColumn::Memo); }
    QByteArray SData() const { return Bytes(TaskColumn::SData); }
    QByteArray AttData() const { return Bytes(TaskColumn::AttData); }
    void SetMemo(const QByteArray& bytes) { SetBytes(TaskColumn::Memo, bytes); }
    void SetSData(const QByteArray& bytes) { SetBytes(TaskColumn::SData, bytes); }
    void SetAttData(const QByteArray& bytes) { SetBytes(TaskColumn::AttData, bytes); }

    bool Has(TaskColumn column) const { return !Base64(column).isEmpty(); }
    QByteArray Bytes(TaskColumn column) const;
    void SetBytes(TaskColumn column, const QByteArray& bytes);

    // The column as it stands in the file.
    const QByteArray& Base64(TaskColumn column) const { return base64_[static_cast<size_t>(column)]; }
    // Takes Base64 text as read; text that is not valid Base64 leaves the column empty and
    // answers false.
    bool SetBase64(TaskColumn column, QByteArray text);

    // Standard alphabet, "=" padding, no line breaks; the empty text counts as valid.
    static bool IsValidBase64(QByteArrayView text);

private:
    QString taskUid_;
    std::array<QByteArray, 3> base64_;
};
