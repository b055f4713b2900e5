#include "core/database/TaskPacket.h"

#include "core/database/Base64Text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";
constexpr QByteArrayView kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
constexpr QByteArrayView kPacketOpen = R"(  <DATAPACKET Version="2.0"><METADATA><FIELDS>)";
constexpr QByteArrayView kFields1 = R"(<FIELD attrname="TaskUID" fieldtype="string" WIDTH="21"/>)"
                                    R"(<FIELD attrname="Title" fieldtype="string" WIDTH="100"/>)";
constexpr QByteArrayView kFields2 = R"(<FIELD attrname="Client" fieldtype="string" WIDTH="21"/>)"
                                    R"(<FIELD attrname="Category" fieldtype="string" WIDTH="21"/>)"
                                    R"(<FIELD attrname="Created" fieldtype="dateTime"/>)"
                                    R"(<FIELD attrname="Completed" fieldtype="dateTime"/>)";
constexpr QByteArrayView kFields3 = R"(<FIELD attrname="Memo" fieldtype="bin.hex" SUBTYPE="Binary"/>)"
                                    R"(<FIELD attrname="SData" fieldtype="bin.hex" SUBTYPE="Binary"/>)"
                                    R"(<FIELD attrname="AttData" fieldtype="bin.hex" SUBTYPE="Binary"/>)";
constexpr QByteArrayView kCrLf = "\r\n";

// What each byte becomes inside a double-quoted attribute value; nullptr keeps it. Other
// control characters cannot stand in XML 1.0 at all, not even as references, so they become
// blanks rather than make the whole file unreadable.
constexpr std::array<const char*, 256> MakeEscapes() {
    std::array<const char*, 256> table{};
    for (int c = 0; c < 0x20; ++c) {
        table[c] = " ";
    }
    table['\t'] = "&#009;";
    table['\n'] = "&#010;";
    table['\r'] = "&#013;";
    table['<'] = "&lt;";
    table['>'] = "&gt;";
    table['"'] = "&quot;";
    table['&'] = "&amp;";
    table['\''] = "&apos;";
    return table;
}

constexpr std::array<const char*, 256> kEscapes = MakeEscapes();

void AppendEscaped(QByteArray& out, QByteArrayView value) {
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char* escape = kEscapes[static_cast<unsigned char>(value[i])];
        if (escape != nullptr) {
            out.append(value.sliced(plainFrom, i - plainFrom));
            out.append(escape);
            plainFrom = i + 1;
        }
    }
    out.append(value.sliced(plainFrom));
}

// Whether a text (Latin-1) must be escaped or converted to stand in the file.
bool NeedsEscaping(QByteArrayView text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || kEscapes[static_cast<unsigned char>(c)] != nullptr;
    });
}

// U+FFFE and U+FFFF are no XML characters either.
QByteArray IdentifierBytes(const QString& uid) {
    QString clean = uid;
    clean.replace(QChar(0xFFFE), QChar::ReplacementCharacter);
    clean.replace(QChar(0xFFFF), QChar::ReplacementCharacter);
    return clean.toUtf8();
}

// The identifier as it stands in the file, into `out` (emptied first, its capacity kept).
void EscapedIdentifier(const QString& uid, QByteArray& out) {
    out.resize(0);
    // Nearly every identifier is plain ASCII that needs no escaping: its bytes are its UTF-16
    // units, with no conversion and no copy of the string.
    bool plain = true;
    for (const QChar c : uid) {
        if (c.unicode() >= 0x80 || kEscapes[c.unicode()] != nullptr) {
            plain = false;
            break;
        }
    }
    if (plain) {
        out.resize(uid.size());
        for (qsizetype i = 0; i < uid.size(); ++i)
            out[i] = static_cast<char>(uid[i].unicode());
        return;
    }
    AppendEscaped(out, IdentifierBytes(uid));
}

// Gathers the pieces for the sink. Short pieces are copied together into one scratch block, so
// a row's markup, identifier and short columns travel as one piece; long ones are handed over
// where they are kept.
class PieceBatch {
public:
    explicit PieceBatch(const TaskPacket::PieceSink& sink)
        : sink_(sink), scratch_(std::make_unique<char[]>(kScratchBytes)) {
        pieces_.reserve(kMaxPieces);
    }

    // For pieces that outlive the batch: the packet's markup and the rows' columns.
    bool Add(QByteArrayView piece) {
        if (piece.size() <= kCopyUpTo)
            return Copy(piece);
        pieces_.push_back(piece);
        lastInScratch_ = false;
        return pieces_.size() < kMaxPieces || Flush();
    }
    // For a piece that is gone after the call.
    bool AddTransient(QByteArrayView piece) {
        if (piece.size() <= kCopyUpTo)
            return Copy(piece);
        return Add(piece) && Flush();
    }
    // The Base64 text of a column's bytes, encoded where it is sent from: a short one among the
    // copied pieces, a long one in a block of its own that the batch reuses once the sink had it.
    bool AddBase64(QByteArrayView bytes) {
        const qsizetype size = Base64Text::EncodedSize(bytes.size());
        if (size <= kCopyUpTo) {
            char* at = Reserve(size);
            if (at == nullptr)
                return false;
            Base64Text::Encode(bytes, at);
            return Grew(at, size);
        }
        if (encodedUsed_ + size > qsizetype(encoded_.size()) && !Flush())
            return false;
        if (size > qsizetype(encoded_.size())) // nothing points into it after the flush
            encoded_.assign(static_cast<size_t>(std::max(size, kEncodedBytes)), '\0');
        char* at = encoded_.data() + encodedUsed_;
        Base64Text::Encode(bytes, at);
        encodedUsed_ += size;
        return Add(QByteArrayView(at, size));
    }
    bool Flush() {
        if (ok_ && !pieces_.empty())
            ok_ = sink_(pieces_);
        pieces_.clear();
        used_ = 0;
        encodedUsed_ = 0;
        lastInScratch_ = false;
        return ok_;
    }

private:
    static constexpr qsizetype kScratchBytes = 64 * 1024;
    static constexpr qsizetype kCopyUpTo = 1024;
    static constexpr size_t kMaxPieces = 256;
    // Long columns are encoded into this much before the batch goes to the sink.
    static constexpr qsizetype kEncodedBytes = 512 * 1024;

    bool Copy(QByteArrayView piece) {
        if (piece.isEmpty())
            return ok_;
        char* at = Reserve(piece.size());
        if (at == nullptr)
            return false;
        std::memcpy(at, piece.data(), static_cast<size_t>(piece.size()));
        return Grew(at, piece.size());
    }
    // Room for `size` bytes in the scratch block (at most kCopyUpTo), or nullptr when the sink
    // stopped.
    char* Reserve(qsizetype size) {
        if (used_ + size > kScratchBytes && !Flush())
            return nullptr;
        return scratch_.get() + used_;
    }
    // Counts the `size` bytes just written at `at`, the end of the scratch block in use.
    bool Grew(char* at, qsizetype size) {
        used_ += size;
        if (lastInScratch_) {
            pieces_.back() = QByteArrayView(pieces_.back().data(), pieces_.back().size() + size);
            return ok_;
        }
        pieces_.emplace_back(at, size);
        lastInScratch_ = true;
        return pieces_.size() < kMaxPieces || Flush();
    }

    const TaskPacket::PieceSink& sink_;
    std::unique_ptr<char[]> scratch_; // never moves, so the pieces in it stay valid
    qsizetype used_ = 0;
    std::vector<char> encoded_; // grows only when the batch has been sent
    qsizetype encodedUsed_ = 0;
    std::vector<QByteArrayView> pieces_;
    bool lastInScratch_ = false;
    bool ok_ = true;
};

} // namespace

namespace TaskPacket {

QByteArray TemplateBytes() {
    QByteArray bytes;
    bytes.append(kByteOrderMark).append(kDeclaration).append(kPacketOpen);
    bytes.append(kFields1).append(kCrLf);
    bytes.append(kFields2).append(kCrLf);
    bytes.append(kFields3).append("</FIELDS></METADATA><ROWDATA></ROWDATA></DATAPACKET>").append(kCrLf);
    return bytes;
}

bool IsWritableIdentifier(QStringView uid) {
    for (qsizetype i = 0; i < uid.size(); ++i) {
        const char16_t c = uid[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 == uid.size() || !QChar::isLowSurrogate(uid[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

QByteArray Write(const QList<TaskRow>& rows) {
    qsizetype size = 1024;
    for (const TaskRow& row : rows) {
        size += 64 + row.TaskUID().size() * 3;
        for (TaskColumn column : kTaskColumns) {
            size += Base64Text::EncodedSize(row.Bytes(column).size()) + row.KeptText(column).size() + 16;
        }
    }
    QByteArray out;
    out.reserve(size);
    WriteInPieces(rows, [&out](std::span<const QByteArrayView> pieces) {
        for (const QByteArrayView piece : pieces)
            out.append(piece);
        return true;
    });
    return out;
}

bool WriteInPieces(const QList<TaskRow>& rows, const PieceSink& sink) {
    PieceBatch batch(sink);
    batch.Add(kDeclaration);
    batch.Add(kPacketOpen);
    batch.Add(kFields1);
    batch.Add(kFields2);
    batch.Add(kFields3);
    batch.Add("</FIELDS><PARAMS/></METADATA><ROWDATA>");
    QByteArray uid;
    QByteArray escaped;
    for (const TaskRow& row : rows) {
        if (!batch.Add("<ROW"))
            return false;
        if (!row.TaskUID().isEmpty()) {
            EscapedIdentifier(row.TaskUID(), uid);
            batch.Add(" TaskUID=\"");
            batch.AddTransient(uid);
            batch.Add("\"");
        }
        // Base64 needs no escaping; a damaged text kept as read may.
        for (TaskColumn column : kTaskColumns) {
            const QByteArrayView kept = row.KeptText(column);
            if (!row.Has(column) && kept.isEmpty())
                continue;
            batch.Add(" ");
            batch.Add(TaskColumnName(column));
            batch.Add("=\"");
            if (kept.isEmpty()) {
                batch.AddBase64(row.Bytes(column));
            } else if (NeedsEscaping(kept)) {
                EscapedIdentifier(QString::fromLatin1(kept), escaped);
                batch.AddTransient(escaped);
            } else {
                batch.Add(kept);
            }
            batch.Add("\"");
        }
        batch.Add("/>");
    }
    batch.Add("</ROWDATA></DATAPACKET>");
    return batch.Flush();
}

} // namespace TaskPacket
