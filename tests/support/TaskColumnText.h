#pragma once

#include "core/database/StreamCompression.h"

#include <QByteArray>

#include <gtest/gtest.h>

// The stored forms of a task row's columns, as the program writes them.
namespace column_text {

// A zlib stream of `text`.
inline QByteArray Zip(const QByteArray& text) {
    QByteArray stream;
    EXPECT_FALSE(CompressStream(text, stream));
    return stream;
}

// An "SData" column around any JSON text: a byte-order mark, the text, CR LF.
inline QByteArray SDataOf(const QByteArray& json) {
    return Zip("\xEF\xBB\xBF" + json + "\r\n");
}

} // namespace column_text
