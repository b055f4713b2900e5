#include "core/database/TaskPacket.h"

#include "core/database/SideBySide.h"
#include "core/text/UniqueId.h"

#include <QCryptographicHash>
#include <QStringConverter>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using TaskPacket::ParseResult;

ParseResult Refuse(QString why) {
    ParseResult result;
    result.error = std::move(why);
    return result;
}

// Every attribute value lies between markup, so the longest stretch without "<" bounds them all
// before a parser copies one.
qsizetype LongestTextRun(QByteArrayView bytes) {
    qsizetype longest = 0;
    const char* at = bytes.data();
    const char* end = at + bytes.size();
    while (at < end) {
        const auto* next = static_cast<const char*>(std::memchr(at, '<', static_cast<size_t>(end - at)));
        const char* runEnd = next != nullptr ? next : end;
        longest = std::max(longest, static_cast<qsizetype>(runEnd - at));
        at = runEnd + 1;
    }
    return longest;
}

void WarnDamaged(const TaskRow& row, TaskColumn column, qsizetype position, QStringList& warnings) {
    const QString who = row.TaskUID().isEmpty() ? u"#%1"_s.arg(position + 1) : row.TaskUID();
    warnings.append(u"row %1: damaged %2"_s.arg(who, TaskColumnName(column)));
}

// Sets the row's columns from their text; damaged ones stay empty and are reported.
void SetColumns(TaskRow& row, const std::array<QByteArray, 3>& base64, qsizetype position,
                QStringList& warnings) {
    for (TaskColumn column : kTaskColumns) {
        if (!row.SetBase64(column, base64[static_cast<size_t>(column)]))
            WarnDamaged(row, column, position, warnings);
    }
}

// What the general reader would give back unchanged.
bool IsPlain(QByteArrayView value) {
    return std::all_of(value.begin(), value.end(),
                       [](char c) { return c >= 0x20 && c < 0x7F && c != '<' && c != '&'; });
}

// A row's column texts as they stand in the file, valid while the file's bytes are.
using ColumnTexts = std::array<QByteArrayView, 3>;

// Rows are handed out in runs, as some rows hold far more than others.
constexpr qsizetype kColumnRowsPerRun = 32;
// Decoding Base64 is quick; a thread pays off only for some megabytes of it.
constexpr qsizetype kColumnTextPerThread = qsizetype(2) * 1024 * 1024;
constexpr int kMaxColumnThreads = 4;

// Decodes the scanned rows' columns straight from the file's bytes, several threads side by side
// for a large file: the load copies no column text, and holds each column only as its bytes.
// Answers false when a damaged column holds text the general reader would read otherwise; the
// scan must then give up.
bool DecodeColumns(QList<TaskRow>& rows, const std::vector<ColumnTexts>& texts, qsizetype textBytes,
                   QStringList& warnings) {
    const qsizetype count = rows.size();
    std::vector<std::uint8_t> damaged(static_cast<size_t>(count), 0);
    std::atomic<bool> unplain{false};
    std::atomic<qsizetype> nextRun{0};
    TaskRow* const rowData = rows.data(); // detaches here, before any thread starts

    const auto work = [&] {
        for (;;) {
            const qsizetype first = nextRun.fetch_add(kColumnRowsPerRun, std::memory_order_relaxed);
            if (first >= count)
                return;
            const qsizetype end = std::min(first + kColumnRowsPerRun, count);
            for (qsizetype position = first; position < end; ++position) {
                for (TaskColumn column : kTaskColumns) {
                    const QByteArrayView text =
                        texts[static_cast<size_t>(position)][static_cast<size_t>(column)];
                    if (rowData[position].SetBase64(column, text))
                        continue;
                    damaged[static_cast<size_t>(position)] |=
                        static_cast<std::uint8_t>(1u << static_cast<unsigned>(column));
                    if (!IsPlain(text))
                        unplain.store(true, std::memory_order_relaxed);
                }
            }
        }
    };

    RunSideBySide(ThreadsFor(textBytes, kColumnTextPerThread, kMaxColumnThreads), work);

    if (unplain.load())
        return false;
    for (qsizetype position = 0; position < count; ++position) {
        for (TaskColumn column : kTaskColumns) {
            if ((damaged[static_cast<size_t>(position)] & (1u << static_cast<unsigned>(column))) != 0)
                WarnDamaged(rows[position], column, position, warnings);
        }
    }
    return true;
}

TaskRow ReadRow(const QXmlStreamAttributes& attributes, qsizetype position, QStringList& warnings) {
    QString uid;
    std::array<QByteArray, 3> base64;
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringView name = attribute.qualifiedName();
        if (name == u"TaskUID") {
            uid = attribute.value().toString();
            continue;
        }
        for (TaskColumn column : kTaskColumns) {
            if (name == TaskColumnName(column)) {
                // Base64 is ASCII; anything else turns into "?" and fails the check.
                base64[static_cast<size_t>(column)] = attribute.value().toLatin1();
            }
        }
    }
    // Saving would change such an identifier without a word. Only a file in another encoding
    // (UTF-16, UTF-7) can bring one in, and the direct scan leaves those to this reader. The task
    // keeps its hours under a new identifier, said in the log; it is made from the old one, so a
    // file reads the same every time (a clash is settled at load like any repeated identifier).
    if (!TaskPacket::IsWritableIdentifier(uid)) {
        warnings.append(u"row #%1: damaged TaskUID, given a new one"_s.arg(position + 1));
        const QByteArray units(reinterpret_cast<const char*>(uid.utf16()), uid.size() * 2);
        uid = IdKindTask.toString() +
              QString::fromLatin1(QCryptographicHash::hash(units, QCryptographicHash::Sha1).toHex().left(20));
    }
    TaskRow row(uid);
    SetColumns(row, base64, position, warnings);
    return row;
}

struct XmlWalk {
    ParseResult result;
    int rowDataElements = 0; // anywhere in the document
    QString declaredEncoding = {};
};

XmlWalk WalkWithXmlReader(const QByteArray& bytes) {
    XmlWalk walk;
    ParseResult& result = walk.result;
    QXmlStreamReader xml(bytes);
    xml.setNamespaceProcessing(false);
    int depth = 0;
    bool inRowData = false;
    bool sawRoot = false;
    bool sawRowData = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
            walk.declaredEncoding = xml.documentEncoding().toString();
            break;
        case QXmlStreamReader::DTD:
            return {Refuse(u"the file declares a document type"_s)};
        case QXmlStreamReader::EntityReference:
            return {Refuse(u"the file refers to the entity \"%1\""_s.arg(xml.name()))};
        case QXmlStreamReader::StartElement:
            ++depth;
            if (xml.qualifiedName() == u"ROWDATA") {
                ++walk.rowDataElements;
            }
            if (depth == 1) {
                if (xml.qualifiedName() != u"DATAPACKET") {
                    return {Refuse(u"the root element is \"%1\", not DATAPACKET"_s.arg(xml.qualifiedName()))};
                }
                sawRoot = true;
            } else if (depth == 2 && xml.qualifiedName() == u"ROWDATA") {
                inRowData = true;
                sawRowData = true;
            } else if (depth == 3 && inRowData && xml.qualifiedName() == u"ROW") {
                result.rows.append(ReadRow(xml.attributes(), result.rows.size(), result.warnings));
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (depth == 1) {
                inRowData = false;
            }
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        return {Refuse(u"line %1, column %2: %3"_s.arg(xml.lineNumber())
                           .arg(xml.columnNumber())
                           .arg(xml.errorString()))};
    }
    if (!sawRoot) {
        return {Refuse(u"the file holds no DATAPACKET element"_s)};
    }
    if (!sawRowData) {
        return {Refuse(u"the packet has no ROWDATA element"_s)};
    }
    result.readable = true;
    return walk;
}

// The direct scan of ROWDATA content. It takes only whitespace and ROW elements whose attribute
// values are printable ASCII without references, and gives up on anything else.
class RowScanner {
public:
    explicit RowScanner(QByteArrayView text) : text_(text) {}

    // The rows with their identifiers; their columns' texts go to `columns`, one entry a row,
    // left to DecodeColumns.
    bool Scan(QList<TaskRow>& rows, std::vector<ColumnTexts>& columns) {
        while (true) {
            SkipSpace();
            if (at_ == text_.size()) {
                return true;
            }
            if (!Take("<ROW") || !ScanRow(rows, columns)) {
                return false;
            }
        }
    }

    // All the column texts scanned, in bytes.
    qsizetype ColumnTextBytes() const { return columnTextBytes_; }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool IsNameChar(char c) {
        return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }
    bool AtEnd() const { return at_ == text_.size(); }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(text_[at_])) {
            ++at_;
        }
    }
    bool Take(QByteArrayView expected) {
        if (!text_.sliced(at_).startsWith(expected)) {
            return false;
        }
        at_ += expected.size();
        return true;
    }

    bool ScanRow(QList<TaskRow>& rows, std::vector<ColumnTexts>& columns) {
        QString uid;
        ColumnTexts texts;
        names_.clear();
        while (true) {
            const qsizetype spaceFrom = at_;
            SkipSpace();
            if (Take("/>")) {
                break;
            }
            if (Take(">")) {
                SkipSpace();
                if (!Take("</ROW")) {
                    return false;
                }
                SkipSpace();
                if (!Take(">")) {
                    return false;
                }
                break;
            }
            QByteArrayView name;
            QByteArrayView value;
            if (at_ == spaceFrom || !ScanAttribute(name, value)) {
                return false;
            }
            if (std::find(names_.begin(), names_.end(), name) != names_.end()) {
                return false;
            }
            names_.push_back(name);
            const auto column = std::find_if(kTaskColumns.begin(), kTaskColumns.end(), [&](TaskColumn c) {
                return QLatin1StringView(name) == TaskColumnName(c);
            });
            if (column != kTaskColumns.end()) {
                // Checked when decoded: damaged text is fine as long as the general reader would
                // read it the same.
                texts[static_cast<size_t>(*column)] = value;
                columnTextBytes_ += value.size();
            } else if (!IsPlain(value)) {
                return false;
            } else if (name == "TaskUID") {
                uid = QString::fromLatin1(value);
            }
        }
        rows.append(TaskRow(uid));
        columns.push_back(texts);
        return true;
    }

    bool ScanAttribute(QByteArrayView& name, QByteArrayView& value) {
        const qsizetype nameFrom = at_;
        if (AtEnd() || !IsNameStart(text_[at_])) {
            return false;
        }
        while (!AtEnd() && IsNameChar(text_[at_])) {
            ++at_;
        }
        name = text_.sliced(nameFrom, at_ - nameFrom);
        SkipSpace();
        if (!Take("=")) {
            return false;
        }
        SkipSpace();
        if (AtEnd() || (text_[at_] != '"' && text_[at_] != '\'')) {
            return false;
        }
        const char quote = text_[at_++];
        const void* close = std::memchr(text_.data() + at_, quote, static_cast<size_t>(text_.size() - at_));
        if (close == nullptr) {
            return false;
        }
        const qsizetype valueEnd = static_cast<const char*>(close) - text_.data();
        value = text_.sliced(at_, valueEnd - at_);
        at_ = valueEnd + 1;
        return true;
    }

    QByteArrayView text_;
    qsizetype at_ = 0;
    std::vector<QByteArrayView> names_;
    qsizetype columnTextBytes_ = 0;
};

// Comments, CDATA, document types and processing instructions could hide or fake the ROWDATA
// tags the direct scan looks for.
bool HasSpecialMarkup(QByteArrayView text) {
    return text.contains("<!") || text.contains("<?");
}

// Scans the rows directly, then checks everything around them with the XML reader. Gives up
// (nullopt) whenever the general reader might see the file differently.
std::optional<ParseResult> ParseDirectly(const QByteArray& bytes) {
    constexpr QByteArrayView kOpen = "<ROWDATA>";
    constexpr QByteArrayView kClose = "</ROWDATA>";
    // The scan reads bytes as UTF-8. A file the XML reader takes for UTF-16 or UTF-32 (by its
    // byte-order mark or its first character) is the XML reader's alone, even when bytes inside
    // it happen to spell a UTF-8 packet.
    if (const std::optional<QStringConverter::Encoding> encoding =
            QStringConverter::encodingForData(bytes, u'<');
        encoding && *encoding != QStringConverter::Utf8) {
        return std::nullopt;
    }
    // Searched through std::string_view: Qt 6.4's lastIndexOf reads before the bytes when the
    // text is shorter than the tag, which for a mapped file of a few bytes is a crash.
    const std::string_view text(bytes.constData(), static_cast<size_t>(bytes.size()));
    const size_t openAt = text.find(std::string_view(kOpen.data(), static_cast<size_t>(kOpen.size())));
    const size_t closeAt = text.rfind(std::string_view(kClose.data(), static_cast<size_t>(kClose.size())));
    if (openAt == std::string_view::npos || closeAt == std::string_view::npos) {
        return std::nullopt;
    }
    const auto open = static_cast<qsizetype>(openAt);
    const auto close = static_cast<qsizetype>(closeAt);
    if (open < 0 || close < open + kOpen.size()) {
        return std::nullopt;
    }
    const QByteArrayView prefix(bytes.constData(), open);
    const QByteArrayView suffix = QByteArrayView(bytes).sliced(close + kClose.size());
    QByteArrayView head = prefix;
    if (head.startsWith("\xEF\xBB\xBF")) {
        head = head.sliced(3);
    }
    if (head.startsWith("<?xml")) {
        const qsizetype declarationEnd = head.indexOf("?>");
        if (declarationEnd < 0) {
            return std::nullopt;
        }
        head = head.sliced(declarationEnd + 2);
    }
    if (HasSpecialMarkup(head) || HasSpecialMarkup(suffix)) {
        return std::nullopt;
    }

    ParseResult result;
    std::vector<ColumnTexts> columns;
    RowScanner scanner(QByteArrayView(bytes).sliced(open + kOpen.size(), close - open - kOpen.size()));
    if (!scanner.Scan(result.rows, columns)) {
        return std::nullopt;
    }
    // The list is kept as long as the table: without the room its growth left (up to half of it),
    // freed before the columns are made, which take its place.
    result.rows.squeeze();
    QByteArray skeleton;
    skeleton.reserve(prefix.size() + kOpen.size() + kClose.size() + suffix.size());
    skeleton.append(prefix).append(kOpen).append(kClose).append(suffix);
    const XmlWalk walk = WalkWithXmlReader(skeleton);
    // The rows were read only if the ROWDATA they came from is the packet's one.
    if (!walk.result.readable || walk.rowDataElements != 1) {
        return std::nullopt;
    }
    // The scan reads bytes as UTF-8; in another encoding the same bytes may be other text
    // (in UTF-7, "+AGQ-" is "d").
    if (!walk.declaredEncoding.isEmpty() &&
        walk.declaredEncoding.compare(u"UTF-8"_s, Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    // Only now, so a file the general reader takes over costs no decoding.
    if (!DecodeColumns(result.rows, columns, scanner.ColumnTextBytes(), result.warnings)) {
        return std::nullopt;
    }
    result.readable = true;
    return result;
}

} // namespace

namespace TaskPacket {

ParseResult Parse(const QByteArray& bytes) {
    if (bytes.size() > kMaxFileBytes) {
        return Refuse(u"the file is larger than %1 bytes"_s.arg(kMaxFileBytes));
    }
    if (LongestTextRun(bytes) > kMaxValueBytes) {
        return Refuse(u"a value is longer than %1 bytes"_s.arg(kMaxValueBytes));
    }
    if (std::optional<ParseResult> direct = ParseDirectly(bytes)) {
        return std::move(*direct);
    }
    return WalkWithXmlReader(bytes).result;
}

ParseResult ParseWithXmlReader(const QByteArray& bytes) {
    return WalkWithXmlReader(bytes).result;
}

} // namespace TaskPacket
