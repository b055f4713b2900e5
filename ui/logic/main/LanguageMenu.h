#pragma once

#include <QString>

// The language menu: English, the "Русский" row, "My language pack".
enum class LanguageMenuEntry { English, Russian, MyLanguagePack };

struct LanguageMenuState {
    bool russianShown = false; // the "Русский" row
    LanguageMenuEntry checked = LanguageMenuEntry::English;
};

// The "Русский" row is offered on a Russian system, and shown whenever built-in Russian is the
// current language (chosen in the first-run wizard or the language page), so that the menu never
// ticks "My language pack" for a built-in language.
LanguageMenuState LanguageMenuFor(const QString& languageName, bool builtIn, const QString& systemLanguageId);
