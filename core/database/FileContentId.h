#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstdint>

// What a file holds, by its length and a CRC-32 of its bytes: the same after a copy, a move or a
// change of its times, different after a write of other bytes. Computed over bytes the program
// reads or writes anyway, so knowing it costs no read of its own.
struct FileContentId {
    bool known = false;
    std::int64_t size = 0;
    std::uint32_t crc = 0;

    static FileContentId Of(QByteArrayView bytes);
    // Reads the file whole; unknown when it cannot be read.
    static FileContentId OfFile(const QString& path);
    friend bool operator==(const FileContentId&, const FileContentId&) = default;
};

// The same over bytes that go by in pieces, as a file is written.
class FileContentSum {
public:
    void Add(QByteArrayView bytes);
    FileContentId Id() const { return {true, size_, crc_}; }

private:
    std::int64_t size_ = 0;
    std::uint32_t crc_ = 0;
};
