#pragma once

#include <QString>

#include <memory>

class QTranslator;

// Qt's own texts (the buttons and captions of the file dialogs and message boxes Qt builds) in
// the language the program shows, from the translations Qt ships.

// The locale whose Qt translation fits a language choice (as the settings keep it): "ru" for the
// built-in Russian; empty for English, whose texts Qt has built in. A language file is matched by
// its name without ".ini": a locale code ("de", "pt_BR") or a language's name in English or in
// itself ("German", "Deutsch"), letter case aside. Empty when nothing matches.
QString QtTranslationLocale(const QString& languageName, bool local);

// Keeps one translation of Qt's texts installed in the application while it lives.
class QtOwnTexts {
public:
    // `folder`: where the translations are; empty for the one Qt was installed with.
    explicit QtOwnTexts(QString folder = {});
    ~QtOwnTexts();
    QtOwnTexts(const QtOwnTexts&) = delete;
    QtOwnTexts& operator=(const QtOwnTexts&) = delete;

    // Installs the translation for `locale` in place of the one before; an empty locale, or one
    // without a translation, leaves Qt's English. True when a translation is installed.
    bool Use(const QString& locale);
    const QString& Locale() const { return locale_; }

private:
    void Remove();

    QString folder_;
    QString locale_;
    std::unique_ptr<QTranslator> translator_;
};
