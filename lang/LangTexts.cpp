/*
 * Defines one global QString per text in BuiltinTexts.inc and a table pairing each variable's
 * address with its section, key and built-in wordings, in the include file's order. A text counts
 * as added when its address appears in the array built from the ZB_ADDED_TEXT lines.
 * FindLangTextEntry maps an address back to its entry through a hash built on first use.
 */
#include "lang/LangTexts.h"
#include "lang/LangTextRegistry.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <iterator>

#define ZB_TEXT(section, key, english, russian) QString key;
#include "lang/BuiltinTexts.inc"
#undef ZB_TEXT

namespace {

const QString* const addedTexts[] = {
#define ZB_TEXT(section, key, english, russian)
#define ZB_ADDED_TEXT(key) &key,
#include "lang/BuiltinTexts.inc"
#undef ZB_ADDED_TEXT
#undef ZB_TEXT
};

bool IsAdded(const QString* text) {
    return std::find(std::begin(addedTexts), std::end(addedTexts), text) != std::end(addedTexts);
}

const LangTextEntry entries[] = {
#define ZB_TEXT(section, key, english, russian) {#section, #key, &key, english, russian, IsAdded(&key)},
#include "lang/BuiltinTexts.inc"
#undef ZB_TEXT
};

} // namespace

bool LangTextEntry::IsCommon() const {
    // Common sections are those whose name starts with the eight characters of "lib_lng_".
    return std::strncmp(section, "lib_lng_", 8) == 0;
}

std::span<const LangTextEntry> LangTextEntries() {
    return entries;
}

const LangTextEntry* FindLangTextEntry(const QString* variable) {
    static const QHash<const QString*, const LangTextEntry*> byAddress = [] {
        QHash<const QString*, const LangTextEntry*> map;
        map.reserve(static_cast<qsizetype>(std::size(entries)));
        for (const LangTextEntry& entry : entries)
            map.insert(entry.text, &entry);
        return map;
    }();
    return byAddress.value(variable, nullptr);
}
