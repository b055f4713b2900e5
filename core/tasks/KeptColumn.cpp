/*
 * Holds a damaged stored column together with a SHA-256 digest of its recovered text. For returns
 * the column only after Keep has been called, and only while a save's text has that digest.
 */
#include "core/tasks/KeptColumn.h"

#include <QCryptographicHash>

namespace {

QByteArray DigestOf(QByteArrayView text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256);
}

} // namespace

void KeptColumn::Keep(QByteArray column, QByteArrayView recoveredText) {
    column_ = std::move(column);
    digest_ = DigestOf(recoveredText);
    holds_ = true;
}

std::optional<QByteArray> KeptColumn::For(QByteArrayView savedText) const {
    if (!holds_ || DigestOf(savedText) != digest_)
        return std::nullopt;
    return column_;
}
