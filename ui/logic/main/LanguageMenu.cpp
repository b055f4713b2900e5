/*
 * Works out which language-menu rows show and which is ticked, from the current language, whether
 * it is built in, and the system language.
 */
#include "ui/logic/main/LanguageMenu.h"

LanguageMenuState LanguageMenuFor(const QString& languageName, bool builtIn,
                                  const QString& systemLanguageId) {
    const QString russian = QStringLiteral("ru");
    const bool russianChosen = builtIn && languageName == russian;
    LanguageMenuState state;
    state.russianShown = systemLanguageId == russian || russianChosen;
    // A pack that is not built in, even one named "ru" or "en", ticks "My language pack".
    if (russianChosen)
        state.checked = LanguageMenuEntry::Russian;
    else if (builtIn && languageName == QStringLiteral("en"))
        state.checked = LanguageMenuEntry::English;
    else
        state.checked = LanguageMenuEntry::MyLanguagePack;
    return state;
}
