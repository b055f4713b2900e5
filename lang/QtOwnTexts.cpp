/*
 * Installs a Qt translation that matches the program's language. QtTranslationLocale turns a
 * stored language choice into a locale name: first as a locale code, then as a language name in
 * English or in that language itself. QtOwnTexts::Use loads the matching qtbase translation from
 * its folder and installs it after removing the one it installed before. The destructor calls
 * Remove, so the application drops the translator before it is freed.
 */
#include "lang/QtOwnTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// Empty for English: Qt's own texts are English already.
QString LocaleName(const QLocale& locale) {
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return {};
    return locale.name();
}

QString LocaleOfLanguageName(const QString& name) {
    // A code first: "de", "pt_BR", "pt-BR".
    static const QRegularExpression code(u"^[A-Za-z]{2,3}([_-][A-Za-z0-9]{2,4})*$"_s);
    if (code.match(name).hasMatch()) {
        const QLocale locale(name);
        if (locale.language() != QLocale::C)
            return LocaleName(locale);
    }
    // Otherwise every language enum value is tried. A value whose locale reports a different
    // language is skipped, so a name is compared only with languages the locale data knows.
    for (int value = QLocale::AnyLanguage + 1; value <= QLocale::LastLanguage; ++value) {
        const auto language = static_cast<QLocale::Language>(value);
        const QLocale locale(language);
        if (locale.language() != language)
            continue;
        if (name.compare(QLocale::languageToString(language), Qt::CaseInsensitive) == 0 ||
            name.compare(locale.nativeLanguageName(), Qt::CaseInsensitive) == 0)
            return LocaleName(locale);
    }
    return {};
}

} // namespace

QString QtTranslationLocale(const QString& languageName, bool local) {
    if (local)
        return languageName == u"ru"_s ? u"ru"_s : QString();
    QString name = languageName.trimmed();
    if (name.endsWith(u".ini"_s, Qt::CaseInsensitive))
        name.chop(4);
    return name.isEmpty() ? QString() : LocaleOfLanguageName(name.trimmed());
}

QtOwnTexts::QtOwnTexts(QString folder)
    : folder_(folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : std::move(folder)) {}

QtOwnTexts::~QtOwnTexts() {
    Remove();
}

void QtOwnTexts::Remove() {
    if (translator_ && QCoreApplication::instance())
        QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
    locale_.clear();
}

bool QtOwnTexts::Use(const QString& locale) {
    // Asking again for the locale already installed keeps the current translator. Asking again for
    // an empty locale while none is installed returns false without any work.
    if (locale == locale_ && (translator_ || locale.isEmpty()))
        return translator_ != nullptr;
    Remove();
    if (locale.isEmpty() || !QCoreApplication::instance())
        return false;
    auto translator = std::make_unique<QTranslator>();
    // "qtbase" holds the dialogs' texts; it falls back from "pt_BR" to "pt" by itself.
    if (!translator->load(QLocale(locale), u"qtbase"_s, u"_"_s, folder_))
        return false;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    locale_ = locale;
    return true;
}
