#include "core/TaskRow.h"

#include "core/ColumnDecoder.h"

QByteArray TaskRow::Bytes(TaskColumn column) const {
    // The text was checked when it was read or made by SetBytes; a failure here still gives
    // "no data" rather than half-decoded bytes.
    QByteArray bytes;
    ColumnDecoder::DecodeBase64(Base64(column), bytes);
    return bytes;
}

void TaskRow::SetBytes(TaskColumn column, const QByteArray& bytes) {
    base64_[static_cast<size_t>(column)] = bytes.toBase64();
}

bool TaskRow::SetBase64(TaskColumn column, QByteArray text) {
    const bool valid = IsValidBase64(text);
    base64_[static_cast<size_t>(column)] = valid ? std::move(text) : QByteArray();
    return valid;
}

bool TaskRow::IsValidBase64(QByteArrayView text) {
    return ColumnDecoder::IsValidBase64(text);
}
