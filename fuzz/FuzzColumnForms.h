#pragma once

#include "core/database/ColumnDecoder.h"

#include <QByteArrayView>

// The fuzz input of a task database column read as each form a load meets: the text as it is,
// a zlib stream (so the inflater meets damaged streams too, and a damaged one gives what inflated
// before its fault) and the Base64 text a row holds. Inflated columns are capped as a load caps
// them.
template <typename Check> void ForEachColumnForm(QByteArrayView input, Check check) {
    check(input);
    ColumnDecoder decoder;
    if (const std::optional<QByteArrayView> text = decoder.Inflated(input, MaxColumnTextBytes))
        check(*text);
    else if (const std::optional<QByteArrayView> recovered = decoder.RecoveredFromLast())
        check(*recovered);
    if (const std::optional<QByteArrayView> text = decoder.Decompressed(input, MaxColumnTextBytes))
        check(*text);
}
