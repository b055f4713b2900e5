#include "core/database/TaskRow.h"

#include "core/database/Base64Text.h"

#include <algorithm>

namespace {

void SetKeptText(std::shared_ptr<const std::array<QByteArray, 3>>& kept, TaskColumn column, QByteArray text) {
    const auto at = static_cast<size_t>(column);
    if (!kept && text.isEmpty())
        return;
    auto changed = kept ? std::make_shared<std::array<QByteArray, 3>>(*kept)
                        : std::make_shared<std::array<QByteArray, 3>>();
    (*changed)[at] = std::move(text);
    const bool any =
        std::any_of(changed->begin(), changed->end(), [](const QByteArray& t) { return !t.isEmpty(); });
    kept = any ? std::move(changed) : nullptr;
}

} // namespace

void TaskRow::SetBytes(TaskColumn column, const QByteArray& bytes) {
    QByteArray& kept = bytes_[static_cast<size_t>(column)];
    kept = bytes;
    // A stream built by appending has room to spare, which the row would hold until the next load.
    // The note stays shared with its task, which holds it anyway.
    if (column != TaskColumn::Memo && kept.capacity() - kept.size() > kept.size() / 8 + 64)
        kept.squeeze();
    if (keptText_)
        SetKeptText(keptText_, column, {});
}

QByteArray TaskRow::Base64(TaskColumn column) const {
    if (const QByteArrayView kept = KeptText(column); !kept.isEmpty())
        return kept.toByteArray();
    const QByteArray& bytes = Bytes(column);
    QByteArray text(Base64Text::EncodedSize(bytes.size()), Qt::Uninitialized);
    Base64Text::Encode(bytes, text.data());
    return text;
}

QByteArrayView TaskRow::KeptText(TaskColumn column) const {
    return keptText_ ? QByteArrayView((*keptText_)[static_cast<size_t>(column)]) : QByteArrayView();
}

bool TaskRow::SetBase64(TaskColumn column, QByteArrayView text) {
    QByteArray& bytes = bytes_[static_cast<size_t>(column)];
    // A fresh array rather than the old one's buffer, which a task's note may share.
    bytes = QByteArray();
    const bool valid = Base64Text::Decode(text, bytes);
    // A damaged text is kept as well, with the bytes of what stands before its fault: writing the
    // row gives it back as read rather than drop the column.
    if (!valid)
        bytes = Base64Text::DecodeSoundStart(text);
    SetKeptText(keptText_, column,
                !valid || !Base64Text::IsCanonical(text) ? text.toByteArray() : QByteArray());
    return valid;
}
