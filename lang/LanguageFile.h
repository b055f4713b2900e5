#pragma once

#include <QString>
#include <QStringList>

// Replaces every text variable from a language file (full path). A key the file lacks empties
// its text, except the few texts added after language files were first written, which take
// their built-in English. A missing file is no error: every text becomes empty and the answer is true.
// False when an existing file cannot be read.
bool LoadLanguageFile(const QString& fileName);

// A language as offered to the user: "English", "Русский", then one entry per "*.ini" file of
// the language folder (files only, sorted by name), named by the file name without ".ini".
// An empty or missing folder adds no entries.
struct LanguageListEntry {
    QString title;
    QString languageName; // "en", "ru" or the file name with ".ini"
    bool local = true;    // built-in
};
QList<LanguageListEntry> LanguageList(const QString& languageFolder);
// Index in LanguageList of the entry that the stored choice names: "Русский" for the built-in
// "ru", "English" for any other built-in name, else the file entry whose name equals it without
// regard to letter case; -1 when no entry matches.
int CurrentLanguageIndex(const QList<LanguageListEntry>& list, const QString& languageName, bool local);

// The outcome of choosing a language: what the settings store keeps.
struct LanguageChoice {
    QString languageName;
    bool local = true;
};

// Applies a language: a language file when the choice names one that exists and reads, else a
// built-in set ("ru" or "en"; an empty name takes systemLanguageId, any other name "en").
// Only a bare file name ending in ".ini" is looked up, inside languageFolder.
LanguageChoice ApplyLanguage(const QString& languageName, bool local, const QString& languageFolder,
                             const QString& systemLanguageId);

// The platform's user-interface language as two letters ("ru", "en").
QString SystemLanguageID();
