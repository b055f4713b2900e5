#pragma once

#include <QByteArray>

#include <random>

// Bytes that do not compress and cover every value, the same for the same seed.
inline QByteArray RandomBytes(qsizetype size, unsigned seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}
