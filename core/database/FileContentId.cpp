/*
 * Sums bytes into a length and a running zlib CRC-32. FileContentSum takes them piece by piece, Of
 * feeds it one buffer, and OfFile feeds it a file read a mebibyte at a time.
 */
#include "core/database/FileContentId.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>

void FileContentSum::Add(QByteArrayView bytes) {
    uLong crc = crc_;
    // zlib takes lengths as uInt.
    for (qsizetype done = 0; done < bytes.size();) {
        // Each piece holds at most 2^30 bytes so its length fits a uInt. For example, 3 GiB goes
        // through three crc32 calls, with the CRC carried from one to the next.
        const auto part = static_cast<uInt>(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data() + done), part);
        done += part;
    }
    crc_ = static_cast<std::uint32_t>(crc);
    size_ += bytes.size();
}

FileContentId FileContentId::Of(QByteArrayView bytes) {
    FileContentSum sum;
    sum.Add(bytes);
    return sum.Id();
}

FileContentId FileContentId::OfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    FileContentSum sum;
    QByteArray part(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(part.data(), part.size());
        // A read error answers the unknown id, never a sum over part of the file.
        if (read < 0)
            return {};
        if (read == 0)
            break;
        sum.Add(QByteArrayView(part.constData(), read));
    }
    return sum.Id();
}
