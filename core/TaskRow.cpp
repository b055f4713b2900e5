#include "core/TaskRow.h"

namespace {

constexpr std::array<bool, 256> MakeBase64Alphabet() {
    std::array<bool, 256> table{};
    for (char c = 'A'; c <= 'Z'; ++c) {
        table[static_cast<unsigned char>(c)] = true;
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        table[static_cast<unsigned char>(c)] = true;
    }
    for (char c = '0'; c <= '9'; ++c) {
        table[static_cast<unsigned char>(c)] = true;
    }
    table['+'] = true;
    table['/'] = true;
    return table;
}

constexpr std::array<bool, 256> kBase64Alphabet = MakeBase64Alphabet();

} // namespace

QByteArray TaskRow::Bytes(TaskColumn column) const {
    const QByteArray& text = Base64(column);
    if (text.isEmpty()) {
        return {};
    }
    // The text was checked when it was read or made by SetBytes; a failure here still gives
    // "no data" rather than half-decoded bytes.
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding |
                                                            QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? std::move(decoded.decoded) : QByteArray();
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
    const qsizetype size = text.size();
    if (size % 4 != 0) {
        return false;
    }
    qsizetype padding = 0;
    if (size > 0 && text[size - 1] == '=') {
        padding = (size > 1 && text[size - 2] == '=') ? 2 : 1;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    bool ok = true;
    for (qsizetype i = 0; i < size - padding; ++i) {
        ok &= kBase64Alphabet[data[i]];
    }
    return ok;
}
