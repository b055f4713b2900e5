/*
 * Fills printf-like patterns with arguments. "%%" gives a percent sign. A placeholder of the form
 * %[-][width][.precision]s or d, in either letter case, takes the next argument in order.
 * TryFormatText fails on an unknown placeholder, a missing argument or an argument of the wrong
 * kind. FormatText then retries with the same global text's built-in wording in the last built-in
 * language. As a last step it copies faulty placeholders as written.
 */
#include "lang/TextFormat.h"

#include "lang/BuiltinLanguage.h"
#include "lang/LangTextRegistry.h"

namespace {

struct Placeholder {
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    QChar kind;
    qsizetype length = 0; // characters from '%' through the kind letter
};

// Reads a placeholder starting at pattern[pos] == '%'. Empty when it is not one we know.
std::optional<Placeholder> ReadPlaceholder(const QString& pattern, qsizetype pos) {
    Placeholder p;
    qsizetype i = pos + 1;
    const qsizetype n = pattern.size();
    auto readNumber = [&](int& out) {
        int value = -1;
        // Only ASCII digits count, because QChar::isDigit also accepts digits of other scripts. A
        // width or precision above 1000 rejects the placeholder.
        while (i < n && pattern[i].isDigit() && pattern[i].unicode() < 128) {
            value = (value < 0 ? 0 : value) * 10 + (pattern[i].unicode() - '0');
            if (value > 1000)
                return false; // no sane text pads that far
            ++i;
        }
        out = value;
        return true;
    };
    if (i < n && pattern[i] == u'-') {
        p.leftAlign = true;
        ++i;
    }
    if (!readNumber(p.width))
        return std::nullopt;
    if (i < n && pattern[i] == u'.') {
        ++i;
        if (!readNumber(p.precision))
            return std::nullopt;
        // A dot with no digits means precision zero, so "%.s" prints none of its text.
        if (p.precision < 0)
            p.precision = 0;
    }
    if (i >= n)
        return std::nullopt;
    const QChar kind = pattern[i].toLower();
    if (kind != u's' && kind != u'd')
        return std::nullopt;
    p.kind = kind;
    p.length = i - pos + 1;
    return p;
}

QString Pad(QString text, const Placeholder& p) {
    if (p.width > text.size()) {
        const QString fill(p.width - text.size(), u' ');
        text = p.leftAlign ? text + fill : fill + text;
    }
    return text;
}

std::optional<QString> Render(const Placeholder& p, const FormatArg& arg) {
    if (p.kind == u's') {
        const QString* text = arg.Text();
        if (!text)
            return std::nullopt;
        // For text, precision keeps at most that many leading characters: "%-5.2s" with "abcd"
        // gives "ab" followed by three blanks.
        return Pad(p.precision >= 0 ? text->left(p.precision) : *text, p);
    }
    const std::int64_t* number = arg.Number();
    if (!number)
        return std::nullopt;
    // Precision pads only the digits with zeros, and the sign goes in front of them: "%5.3d" with
    // -7 gives " -007".
    const bool negative = *number < 0;
    QString digits = QString::number(*number);
    if (negative)
        digits.remove(0, 1);
    if (p.precision > digits.size())
        digits.prepend(QString(p.precision - digits.size(), u'0'));
    return Pad(negative ? QStringLiteral("-") + digits : digits, p);
}

// Shared walk over the pattern; strict stops at the first problem, lenient copies it as written.
std::optional<QString> Format(const QString& pattern, std::span<const FormatArg> args, bool strict) {
    QString out;
    out.reserve(pattern.size() + 16);
    std::size_t next = 0;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        const auto placeholder = ReadPlaceholder(pattern, i);
        if (!placeholder) {
            if (strict)
                return std::nullopt;
            out += c;
            ++i;
            continue;
        }
        std::optional<QString> rendered;
        if (next < args.size())
            rendered = Render(*placeholder, args[next]);
        if (!rendered) {
            if (strict)
                return std::nullopt;
            out += pattern.mid(i, placeholder->length);
        } else {
            out += *rendered;
        }
        // The argument counter advances even when a placeholder is copied unfilled, so later
        // placeholders still get their own arguments.
        ++next;
        i += placeholder->length;
    }
    return out;
}

} // namespace

std::optional<QString> TryFormatText(const QString& pattern, std::span<const FormatArg> args) {
    return Format(pattern, args, true);
}

QString FormatText(const QString& pattern, std::initializer_list<FormatArg> args) {
    const std::span<const FormatArg> list(args.begin(), args.size());
    if (auto result = TryFormatText(pattern, list))
        return *result;
    // Only a pattern that is itself one of the global text variables, found by its address, has a
    // built-in wording to fall back on. A copy has a different address.
    if (const LangTextEntry* entry = FindLangTextEntry(&pattern)) {
        const QString builtin = QString::fromUtf8(
            LastBuiltinLanguage() == BuiltinLanguage::Russian ? entry->russian : entry->english);
        if (auto result = TryFormatText(builtin, list))
            return *result;
    }
    // The lenient pass never returns empty, so dereferencing its result is valid.
    return *Format(pattern, list, false);
}
