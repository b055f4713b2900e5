/*
 * Turns a task into the one-line JSON text of its "SData" column, and applies such a text back
 * onto a task. Writing goes through OrderedJsonObject, which streams members into a QString in a
 * fixed key order; TaskSDataText then adds a byte-order mark before the JSON and CR LF after it.
 * Reading first parses the bytes into a QJsonObject, either whole (ParseSDataObject) or by keeping
 * the complete members at the start of a damaged text (ParseSDataObjectStart). ApplyObject then
 * clears the task's check lists and counters, and SDataReader copies each present, well-typed
 * value onto the task.
 */
#include "core/database/TaskSData.h"

#include "core/database/SharedTexts.h"
#include "core/tasks/Task.h"
#include "core/text/DateHelpers.h"
#include "core/text/DateStamp.h"
#include "lang/Clock.h"

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Used only when reading: a longer title or description is cut to this many UTF-16 units.
constexpr qsizetype MaxTitleLength = 230;
constexpr qsizetype MaxDescriptionLength = 100;
// Skipped at the start of the text by both parsers, and written first by TaskSDataText.
constexpr QByteArrayView Utf8Bom = "\xEF\xBB\xBF";

void AppendHex4(QString& out, char16_t value) {
    static constexpr char16_t digits[] = u"0123456789abcdef";
    out += u"\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QChar(digits[(value >> shift) & 0xF]);
}

// A JSON string (RFC 8259). Characters outside ASCII stay as they are; only a lone surrogate,
// which UTF-8 cannot carry, is escaped.
void AppendJsonString(QString& out, QStringView text) {
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'\b':
            out += u"\\b";
            break;
        case u'\f':
            out += u"\\f";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            if (u < 0x20) {
                AppendHex4(out, u);
            } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                out += c;
                out += text[++i];
            } else if (c.isSurrogate()) {
                AppendHex4(out, u);
            } else {
                out += c;
            }
        }
    }
    out += u'"';
}

// Writes one JSON object with its keys in the order they are given (QJsonObject would sort them).
class OrderedJsonObject {
public:
    // The brace opens in the constructor and closes in the destructor, so the object's scope must
    // end before its text is used.
    explicit OrderedJsonObject(QString& out) : out_(out) { out_ += u'{'; }
    ~OrderedJsonObject() { out_ += u'}'; }
    OrderedJsonObject(const OrderedJsonObject&) = delete;
    OrderedJsonObject& operator=(const OrderedJsonObject&) = delete;

    // Writes the key; the caller writes the value.
    QString& Key(QStringView key) {
        // Comma before every key but the first; the caller must append the value to the returned
        // string before the next Key call, or the text is not valid JSON.
        if (!first_)
            out_ += u',';
        first_ = false;
        AppendJsonString(out_, key);
        out_ += u':';
        return out_;
    }
    void String(QStringView key, QStringView value) { AppendJsonString(Key(key), value); }
    void Bool(QStringView key, bool value) { Key(key) += value ? u"true" : u"false"; }

private:
    QString& out_;
    bool first_ = true;
};

// Writes "CheckLists" as an array of lists. Each list has Title, then ID only when it is not
// empty, then Items only when the list has any; each item has ID when not empty, then Title and
// IsChecked.
void AppendCheckLists(OrderedJsonObject& object, const TZB_Task& task) {
    QString& out = object.Key(u"CheckLists");
    out += u'[';
    bool firstList = true;
    for (const auto& list : task.fCheckLists) {
        if (!firstList)
            out += u',';
        firstList = false;
        OrderedJsonObject listObject(out);
        listObject.String(u"Title", list->Title());
        if (!list->ID.isEmpty())
            listObject.String(u"ID", list->ID);
        // The continue still ends listObject's scope, so that list's closing brace is written.
        if (list->Items.empty())
            continue;
        QString& items = listObject.Key(u"Items");
        items += u'[';
        bool firstItem = true;
        for (const auto& item : list->Items) {
            if (!firstItem)
                items += u',';
            firstItem = false;
            OrderedJsonObject itemObject(items);
            if (!item->ID.isEmpty())
                itemObject.String(u"ID", item->ID);
            itemObject.String(u"Title", item->Title());
            itemObject.Bool(u"IsChecked", item->IsChecked);
        }
        items += u']';
    }
    out += u']';
}

// Every key is written on each call, in this order, except CheckLists, which is left out when the
// task has no lists.
QString SDataJson(const TZB_Task& task) {
    QString json;
    // Only a size hint: room for the fixed keys plus the three longest free texts; the string
    // grows past it when needed.
    json.reserve(512 + task.fTitle.size() + task.fLink.size() + task.fDescription.size());
    {
        OrderedJsonObject object(json);
        object.String(u"Title", task.fTitle);
        object.String(u"Client", task.fClient);
        object.String(u"Category", task.fCategory);
        object.String(u"Created", DateTimeToStamp(task.fDT_Created));
        object.String(u"Completed", DateTimeToStamp(task.fDT_Completed));
        object.Bool(u"IsImportant", task.fImportant);
        object.Bool(u"DontStopOnIdle", task.fDontStopOnIdle);
        object.String(u"PlanToComplete", DateTimeToStamp(task.fPlanToComplete));
        // TimeLimit and TaskRepeat go out as strings of their numbers; the reader accepts
        // TimeLimit either as a string or as a JSON number.
        object.String(u"TimeLimit", QString::number(task.fTimeLimit));
        object.String(u"Description", task.fDescription);
        object.String(u"Link", task.fLink);
        object.Bool(u"DontSync", task.fDontSync);
        object.String(u"LabelColor", task.LabelColor_SimpleToStr());
        object.Bool(u"IsTrelloTask", task.fIsTrelloTask);
        object.String(u"GroupID", task.fGroupID);
        object.String(u"TaskRepeat", QString::number(static_cast<int>(task.fTaskRepeat)));
        if (!task.fCheckLists.empty())
            AppendCheckLists(object, task);
    }
    return json;
}

// --- reading ---

// The JSON object of the text, when its first line opens one.
std::optional<QJsonObject> ParseSDataObject(QByteArrayView view) {
    if (view.startsWith(Utf8Bom))
        view = view.sliced(Utf8Bom.size());
    // Not UTF-8: an old file written in the system's single-byte code page.
    QByteArray utf8 = view.isValidUtf8() ? view.toByteArray() : QString::fromLatin1(view).toUtf8();
    // The brace must be the very first byte after the optional mark; leading spaces make the text
    // unreadable here.
    if (!utf8.startsWith('{'))
        return std::nullopt;
    // The lines are joined as they are: a line break inside the object is no part of it.
    utf8.removeIf([](char c) { return c == '\r' || c == '\n'; });
    // By now the trailing CR LF that TaskSDataText writes is gone. An escaped break inside a
    // string is a backslash and a letter, so it is kept.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    // A valid JSON array or scalar counts as unreadable, just like a parse error.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// How many cuts of a damaged text are tried, the last whole member first: enough for every key a
// writer writes, while a long run of bytes that went wrong costs no more than this.
constexpr int MaxSoundStartTries = 64;

// Parse helper for the salvage: any error, or a top level that is not an object, gives no value.
std::optional<QJsonObject> ParseObjectText(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// The object made of the members that stand whole at the start of a damaged text: a stream cut
// short, or one whose bytes went wrong from some point on. The object's members are tried as a
// whole, then without their last one, and so on.
std::optional<QJsonObject> ParseSDataObjectStart(QByteArrayView view) {
    if (view.startsWith(Utf8Bom))
        view = view.sliced(Utf8Bom.size());
    // The program writes UTF-8: a character cut in two, or bytes that went wrong, read as
    // replacement characters rather than turning the whole title into Latin-1.
    QString text = QString::fromUtf8(view);
    // CR and LF are removed before the scan, so the positions in ends index the same text that is
    // later cut and parsed.
    text.remove(u'\r');
    text.remove(u'\n');
    if (!text.startsWith(u'{'))
        return std::nullopt;
    // Where the object's members end: each comma between two of them, and the object's close.
    QList<qsizetype> ends;
    // A small scanner. depth counts open braces and brackets outside strings, and escaped
    // remembers a backslash so that \" does not end a string.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == u'\\')
                escaped = true;
            else if (c == u'"')
                inString = false;
            continue;
        }
        if (c == u'"') {
            inString = true;
        } else if (c == u'{' || c == u'[') {
            ++depth;
        } else if (c == u'}' || c == u']') {
            // The outer object closes here. If the text up to this point parses, it is the whole
            // object; otherwise scanning stops and the members found so far are tried.
            if (--depth <= 0) {
                if (const auto whole = ParseObjectText(text.left(i + 1)))
                    return whole;
                break;
            }
        } else if (c == u',' && depth == 1) {
            // Only commas at depth 1 separate the object's own members; commas inside nested check
            // lists are skipped.
            ends.append(i);
        }
    }
    // Covers a text cut right after a whole member: {"Title":"A" with a } added parses.
    if (const auto all = ParseObjectText(text + u'}'))
        return all;
    int tries = 0;
    // Works back from the last member boundary. For {"Title":"A","Client":"x the comma is at 12,
    // so text.left(12) + } gives {"Title":"A"}.
    for (qsizetype n = ends.size() - 1; n >= 0 && tries < MaxSoundStartTries; --n, ++tries) {
        if (const auto start = ParseObjectText(text.left(ends[n]) + u'}'))
            return start;
    }
    // When even the first member is broken, an empty object is returned, so the result counts as
    // readable with nothing applied; only a text that does not start with { gives no value.
    return ParseObjectText(u"{}"_s);
}

// Copies the values of one parsed object onto a task. The task and the object are held by
// reference, so both must outlive the reader.
class SDataReader {
public:
    SDataReader(TZB_Task& task, const QJsonObject& object, LabelLookup labels, SharedTexts* sharedIds)
        : task_(task), object_(object), labels_(labels), sharedIds_(sharedIds) {}

    // Set when any date stamp fails to parse; the value StampToDateTime returned for it is still
    // stored.
    bool damagedDate = false;
    std::optional<QString> labelFlags; // when looked up later

    // Each key is read only when it is present with the expected JSON type; an absent or mistyped
    // key leaves the task's value untouched.
    void Apply() {
        Bool(u"IsImportant", task_.fImportant);
        Bool(u"IsTrelloTask", task_.fIsTrelloTask);
        TimeLimit();
        Bool(u"DontStopOnIdle", task_.fDontStopOnIdle);
        if (const auto text = String(u"Description"))
            task_.fDescription = text->left(MaxDescriptionLength);
        String(u"Link", task_.fLink);
        // The older key first, so the newer one wins when both are present.
        Bool(u"DontSyncWithTrello", task_.fDontSync);
        Bool(u"DontSync", task_.fDontSync);
        // With LabelLookup::Later the flag text is kept in labelFlags for the caller instead of
        // being applied to the task.
        if (auto flags = String(u"LabelColor")) {
            if (labels_ == LabelLookup::Now)
                task_.LabelColor_SimpleFromStr(*flags);
            else
                labelFlags = std::move(flags);
        }
        if (const auto stamp = String(u"PlanToComplete"))
            task_.fPlanToComplete = TruncToMinutes(Stamp(*stamp));
        if (const auto repeat = String(u"TaskRepeat")) {
            // A whole number, so " 2" and "02" are monthly as well.
            bool ok = false;
            const int number = repeat->trimmed().toInt(&ok);
            // Trimmed text "1" is weekly and "2" is monthly. Any other number, or text that is not
            // a number, sets none; an absent key instead keeps the current value.
            task_.fTaskRepeat = !ok           ? tsk_rp_None
                                : number == 1 ? tsk_rp_Weekly
                                : number == 2 ? tsk_rp_Monthly
                                              : tsk_rp_None;
        }
        if (const auto title = String(u"Title"))
            task_.fTitle = title->isEmpty() ? u"-"_s : title->left(MaxTitleLength);
        Id(u"Client", task_.fClient);
        Id(u"Category", task_.fCategory);
        Id(u"GroupID", task_.fGroupID);
        if (const auto stamp = String(u"Created")) {
            const DateTime created = Stamp(*stamp);
            // A stamp that reads as the zero date means no creation time, so the current time, cut
            // to seconds, is used instead.
            task_.fDT_Created = created.IsZero() ? TruncToSeconds(CurrentClock().Now()) : created;
        }
        if (const auto stamp = String(u"Completed")) {
            task_.fDT_Completed = Stamp(*stamp);
            // Completion follows the stamp: a zero date marks the task as not completed.
            task_.fCompleted = !task_.fDT_Completed.IsZero();
        }
        CheckLists();
    }

private:
    void Bool(QStringView key, bool& field) const {
        const QJsonValue value = object_.value(key);
        if (value.isBool())
            field = value.toBool();
    }

    std::optional<QString> String(QStringView key) const {
        const QJsonValue value = object_.value(key);
        if (!value.isString())
            return std::nullopt;
        return value.toString();
    }

    void String(QStringView key, QString& field) const {
        if (auto text = String(key))
            field = std::move(*text);
    }

    // With sharedIds, an equal id that was handed out before is reused as one shared string;
    // without it the text is stored as read.
    void Id(QStringView key, QString& field) const {
        if (auto text = String(key))
            field = sharedIds_ ? sharedIds_->Shared(std::move(*text)) : std::move(*text);
    }

    // Records a bad stamp in damagedDate but still returns whatever StampToDateTime produced.
    DateTime Stamp(QStringView text) {
        bool valid = true;
        const DateTime value = StampToDateTime(text, &valid);
        if (!valid)
            damagedDate = true;
        return value;
    }

    // Accepts a numeric string, trimmed (e.g. " 90"), or a JSON number that is whole and fits in
    // int32. Values like 90.5, 3e9 or NaN, and values of other types, leave fTimeLimit unchanged.
    void TimeLimit() {
        const QJsonValue value = object_.value(u"TimeLimit");
        if (value.isString()) {
            bool ok = false;
            const int minutes = value.toString().trimmed().toInt(&ok);
            if (ok)
                task_.fTimeLimit = minutes;
        } else if (value.isDouble()) {
            const double minutes = value.toDouble();
            if (std::isfinite(minutes) && minutes == std::floor(minutes) &&
                minutes >= std::numeric_limits<std::int32_t>::min() &&
                minutes <= std::numeric_limits<std::int32_t>::max())
                task_.fTimeLimit = static_cast<std::int32_t>(minutes);
        }
    }

    // A list or item without a string title is titled "-".
    static QString CheckTitle(const QJsonObject& object) {
        const QJsonValue title = object.value(u"Title");
        return title.isString() ? title.toString() : u"-"_s;
    }

    // Appends to fCheckLists and adds to the counters, so both must be reset first, as ApplyObject
    // does; entries that are not objects are skipped.
    void CheckLists() {
        const QJsonValue lists = object_.value(u"CheckLists");
        if (!lists.isArray())
            return;
        for (const QJsonValue& listValue : lists.toArray()) {
            if (!listValue.isObject())
                continue;
            const QJsonObject listObject = listValue.toObject();
            auto list = std::make_unique<TZB_CheckList>();
            list->SetTitle(CheckTitle(listObject));
            list->ID = listObject.value(u"ID").toString();
            // A missing or non-array Items gives an empty array, so the list is kept with no
            // items.
            for (const QJsonValue& itemValue : listObject.value(u"Items").toArray()) {
                if (!itemValue.isObject())
                    continue;
                const QJsonObject itemObject = itemValue.toObject();
                auto item = std::make_unique<TZB_CheckItem>();
                // A non-string ID reads as empty, and a non-bool IsChecked reads as false.
                item->ID = itemObject.value(u"ID").toString();
                item->SetTitle(CheckTitle(itemObject));
                item->IsChecked = itemObject.value(u"IsChecked").toBool();
                ++task_.fChkLst_All;
                if (item->IsChecked)
                    ++task_.fChkLst_Completed;
                list->Items.push_back(std::move(item));
            }
            task_.fCheckLists.push_back(std::move(list));
        }
    }

    TZB_Task& task_;
    const QJsonObject& object_;
    const LabelLookup labels_;
    SharedTexts* const sharedIds_;
};

} // namespace

// Byte-order mark, then the JSON as UTF-8, then CR LF; the reserve adds 2 for the line end.
QByteArray TaskSDataText(const TZB_Task& task) {
    const QByteArray json = SDataJson(task).toUtf8();
    QByteArray text;
    text.reserve(Utf8Bom.size() + json.size() + 2);
    text.append(Utf8Bom);
    text.append(json);
    text.append("\r\n");
    return text;
}

namespace {

// The reset happens before the null check, so even an unreadable text clears the task's check
// lists and counters.
SDataReadResult ApplyObject(TZB_Task& task, const std::optional<QJsonObject>& object, LabelLookup labels,
                            SharedTexts* sharedIds) {
    SDataReadResult result;
    task.fChkLst_All = 0;
    task.fChkLst_Completed = 0;
    task.ClearCheckLists();
    if (!object)
        return result;
    result.readable = true;
    SDataReader reader(task, *object, labels, sharedIds);
    reader.Apply();
    result.damagedDate = reader.damagedDate;
    result.labelFlags = std::move(reader.labelFlags);
    return result;
}

} // namespace

SDataReadResult ApplyTaskSDataText(TZB_Task& task, QByteArrayView text, LabelLookup labels,
                                   SharedTexts* sharedIds) {
    // Whole-object reading; any damage gives readable false after the reset.
    return ApplyObject(task, ParseSDataObject(text), labels, sharedIds);
}

SDataReadResult ApplyTaskSDataSoundStart(TZB_Task& task, QByteArrayView text, LabelLookup labels,
                                         SharedTexts* sharedIds) {
    // The salvaging path. Unlike ParseSDataObject it has no Latin-1 fallback, so bad bytes become
    // replacement characters.
    return ApplyObject(task, ParseSDataObjectStart(text), labels, sharedIds);
}
