#pragma once

#include <QString>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <variant>

// One argument of a format text: a text for "%s" or a whole number for "%d".
class FormatArg {
public:
    FormatArg(const QString& text) : value_(text) {}
    template <std::integral T> FormatArg(T number) : value_(static_cast<std::int64_t>(number)) {}

    const QString* Text() const { return std::get_if<QString>(&value_); }
    const std::int64_t* Number() const { return std::get_if<std::int64_t>(&value_); }

private:
    std::variant<QString, std::int64_t> value_;
};

// Format texts come from language files, so they are never handed to printf. Only these
// forms are known: "%s", "%d", an optional "-", width and ".precision" ("%2.2d", "%.4d"), and "%%".

// Strict: empty when a placeholder is unknown, has no argument, or meets an argument of the
// other kind. Arguments beyond the placeholders are ignored.
std::optional<QString> TryFormatText(const QString& pattern, std::span<const FormatArg> args);

// Formats a text variable. When it cannot take the arguments (a damaged language file), the
// built-in wording of the same key is used instead; a pattern that is no text variable is
// formatted leniently, leaving what cannot be filled as written.
QString FormatText(const QString& pattern, std::initializer_list<FormatArg> args);
