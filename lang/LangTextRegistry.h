#pragma once

#include <QString>

#include <span>

// One text variable with its place in language files and its built-in wordings.
struct LangTextEntry {
    const char* section; // section name in a language file
    const char* key;     // key name, UTF-8 (two keys hold a Cyrillic letter)
    QString* text;       // the global variable
    const char* english; // UTF-8
    const char* russian; // UTF-8
    bool added;          // added after language files were first written (ZB_ADDED_TEXT)

    bool IsCommon() const;
};

// All texts in the order the loader reads them: the application sections, then the common ones.
std::span<const LangTextEntry> LangTextEntries();

// The entry whose variable lives at this address, or nullptr for any other string.
const LangTextEntry* FindLangTextEntry(const QString* variable);
