#include "lang/LanguageFile.h"

#include "lang/BuiltinLanguage.h"
#include "lang/IniDocument.h"
#include "lang/LangTextRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QtDebug>

namespace {

const QString kEnglish = QStringLiteral("en");
const QString kRussian = QStringLiteral("ru");

// The stored name comes from the settings file: only a plain file of the language folder may be
// read, never a path that leads elsewhere.
bool IsLanguageFileName(const QString& name) {
    return name.endsWith(QLatin1StringView(".ini"), Qt::CaseInsensitive) && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

// An empty folder setting means "no folder", not the working folder.
bool LanguageFolderExists(const QString& folder) {
    return !folder.isEmpty() && QDir(folder).exists();
}

} // namespace

bool LoadLanguageFile(const QString& fileName) {
    IniDocument document;
    QString error;
    if (!document.LoadFromFile(fileName, &error)) {
        qWarning().noquote() << "Language file not read:" << error;
        return false;
    }
    for (const LangTextEntry& entry : LangTextEntries()) {
        const QString section = QString::fromUtf8(entry.section);
        const QString key = QString::fromUtf8(entry.key);
        // A text added after language files were first written shows its English wording when
        // the file lacks it: it tells the user more than a blank. Every other missing key stays
        // empty, as translators expect.
        if (entry.added && !document.ValueExists(section, key))
            *entry.text = QString::fromUtf8(entry.english);
        else
            *entry.text = document.ReadString(section, key);
    }
    return true;
}

QList<LanguageListEntry> LanguageList(const QString& languageFolder) {
    QList<LanguageListEntry> list{
        {QStringLiteral("English"), kEnglish, true},
        {QStringLiteral("Русский"), kRussian, true},
    };
    if (!LanguageFolderExists(languageFolder))
        return list;
    const QStringList files =
        QDir(languageFolder).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files)
        list.append({file.chopped(4), file, false});
    return list;
}

int CurrentLanguageIndex(const QList<LanguageListEntry>& list, const QString& languageName, bool local) {
    const QString builtin = languageName == kRussian ? kRussian : kEnglish;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const LanguageListEntry& entry = list[i];
        if (entry.local != local)
            continue;
        const bool matches = local ? entry.languageName == builtin
                                   : entry.languageName.compare(languageName, Qt::CaseInsensitive) == 0;
        if (matches)
            return static_cast<int>(i);
    }
    return -1;
}

LanguageChoice ApplyLanguage(const QString& languageName, bool local, const QString& languageFolder,
                             const QString& systemLanguageId) {
    if (!local && IsLanguageFileName(languageName) && LanguageFolderExists(languageFolder)) {
        const QString path = QDir(languageFolder).filePath(languageName);
        if (QFileInfo(path).isFile() && LoadLanguageFile(path))
            return {languageName, false};
    }
    QString name = languageName.isEmpty() ? systemLanguageId : languageName;
    if (name != kRussian)
        name = kEnglish;
    if (name == kRussian)
        SetAppTextsRu();
    else
        SetAppTextsEn();
    return {name, true};
}

QString SystemLanguageID() {
    const QLocale system = QLocale::system();
    const QStringList uiLanguages = system.uiLanguages();
    const QString tag = uiLanguages.isEmpty() ? system.name() : uiLanguages.first();
    return tag.left(2).toLower();
}
