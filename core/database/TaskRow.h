#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

#include <array>
#include <memory>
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
// The columns are kept as their bytes, and written as Base64 when the table is saved. A column
// whose text in the file is not the one its bytes encode to (a writer left the unused bits of its
// last character set, or the text is damaged) keeps that text too, so an unchanged row is written
// back exactly as read.
// An empty column means "no data"; setting empty bytes clears the column.
class TaskRow {
public:
    TaskRow() = default;
    explicit TaskRow(QString taskUid) : taskUid_(std::move(taskUid)) {}

    // No setter: the table indexes rows by identifier.
    const QString& TaskUID() const { return taskUid_; }

    const QByteArray& Memo() const { return Bytes(TaskColumn::Memo); }
    const QByteArray& SData() const { return Bytes(TaskColumn::SData); }
    const QByteArray& AttData() const { return Bytes(TaskColumn::AttData); }
    void SetMemo(const QByteArray& bytes) { SetBytes(TaskColumn::Memo, bytes); }
    void SetSData(const QByteArray& bytes) { SetBytes(TaskColumn::SData, bytes); }
    void SetAttData(const QByteArray& bytes) { SetBytes(TaskColumn::AttData, bytes); }

    bool Has(TaskColumn column) const { return !Bytes(column).isEmpty(); }
    // Shares the buffer (a task's note and its row's column are one).
    const QByteArray& Bytes(TaskColumn column) const { return bytes_[static_cast<size_t>(column)]; }
    void SetBytes(TaskColumn column, const QByteArray& bytes);

    // The column as it stands in the file.
    QByteArray Base64(TaskColumn column) const;
    // The text as read when writing its bytes would not give it back; empty otherwise. A damaged
    // text may hold any Latin-1 character.
    QByteArrayView KeptText(TaskColumn column) const;
    // Takes Base64 text as read. Text that is not valid Base64 answers false: the column holds
    // the bytes of its sound start (Base64Text::DecodeSoundStart) and keeps the text.
    bool SetBase64(TaskColumn column, QByteArrayView text);

private:
    QString taskUid_;
    std::array<QByteArray, 3> bytes_;
    // Rare, so held apart: a row without one pays a null pointer. Never changed once made, so
    // copies of the row share it.
    std::shared_ptr<const std::array<QByteArray, 3>> keptText_;
};
