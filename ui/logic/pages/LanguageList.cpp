/*
 * Lists the language page's rows, finds the row of the language in use and maps a chosen row back
 * to a language. A file row's text plus ".ini" is the file name that both lookups compare against.
 */
#include "ui/logic/pages/LanguageList.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

const QString IniSuffix = u".ini"_s;

} // namespace

QList<LanguageRow> LanguageRows(const QString& languageFolder) {
    QList<LanguageRow> rows = {{u"English"_s, LanguageRow::EnglishImage},
                               {u"Русский"_s, LanguageRow::RussianImage}};
    if (languageFolder.isEmpty() || !QFileInfo(languageFolder).isDir())
        return rows;
    const QDir folder(languageFolder);
    const QStringList files = folder.entryList({u"*.ini"_s}, QDir::Files, QDir::NoSort);
    for (const QString& file : files) {
        // The pattern also matches "x.INI" on some systems; only the real suffix is cut.
        if (file.size() <= IniSuffix.size())
            continue;
        // Only the last four characters are cut, whatever their case, so "Lang.INI" shows as
        // "Lang" and is selected as "Lang.ini".
        rows.append({file.left(file.size() - IniSuffix.size()), LanguageRow::FileImage});
    }
    return rows;
}

int PreselectedLanguageRow(const QList<LanguageRow>& rows, const QString& languageName, bool builtIn) {
    if (builtIn)
        return languageName == u"ru"_s ? 1 : 0;
    // Both sides are compared in upper case, so "lang.ini" in use matches the row "Lang".
    const QString wanted = languageName.toUpper();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).image == LanguageRow::FileImage && (rows.at(i).text + IniSuffix).toUpper() == wanted)
            return int(i);
    }
    return 0;
}

LanguageSelection LanguageOfRow(const QList<LanguageRow>& rows, int row) {
    if (row >= 0 && row < rows.size()) {
        const LanguageRow& chosen = rows.at(row);
        if (chosen.image == LanguageRow::FileImage)
            return {chosen.text + IniSuffix, false};
        if (chosen.image == LanguageRow::RussianImage)
            return {u"ru"_s, true};
    }
    // An out-of-range row and the English row both select built-in English.
    return {u"en"_s, true};
}
