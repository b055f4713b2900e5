#pragma once

#include <QList>
#include <QString>

// The rows of the language page: the two built-in languages, then the language files of the
// language folder.
struct LanguageRow {
    enum Image { FileImage = 0, EnglishImage = 1, RussianImage = 2 };
    QString text;
    int image = FileImage;
};

// "English", "Русский", then one row per "*.ini" directly in `languageFolder` (the name without
// ".ini"), in the listing's order; a missing folder leaves the two built-in rows.
QList<LanguageRow> LanguageRows(const QString& languageFolder);

// The row of the language in use: a built-in one by its name ("ru" is row 1, anything else row
// 0); a language file by its file name compared in upper case; row 0 when none matches.
int PreselectedLanguageRow(const QList<LanguageRow>& rows, const QString& languageName, bool builtIn);

// What choosing a row selects.
struct LanguageSelection {
    QString name; // "en", "ru" or a file name with ".ini"
    bool builtIn = true;
};
LanguageSelection LanguageOfRow(const QList<LanguageRow>& rows, int row);
