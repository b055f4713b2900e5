/*
 * Checks LanguageMenuFor, which turns the current language's name, whether it is built in, and the
 * system's language into the ticked menu entry and whether the Russian entry shows. The cases
 * offer Russian when the system is Russian or Russian is the chosen built-in language. A language
 * file is ticked as MyLanguagePack even when it is named ru, because the built-in flag decides,
 * not the name.
 */
#include "ui/logic/main/LanguageMenu.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageMenu, TicksTheCurrentLanguageAndShowsRussianWhenItIsOffered) {
    struct Case {
        const char* what;
        const char* name;
        bool builtIn;
        const char* system;
        bool russianShown;
        LanguageMenuEntry checked;
    };
    const Case cases[] = {
        {"English on an English system", "en", true, "en", false, LanguageMenuEntry::English},
        {"English on a Russian system", "en", true, "ru", true, LanguageMenuEntry::English},
        {"Russian on a Russian system", "ru", true, "ru", true, LanguageMenuEntry::Russian},
        {"Russian chosen on a German system", "ru", true, "de", true, LanguageMenuEntry::Russian},
        {"a language file", "Deutsch.ini", false, "de", false, LanguageMenuEntry::MyLanguagePack},
        {"a language file named ru", "ru", false, "en", false, LanguageMenuEntry::MyLanguagePack},
        {"a language file on a Russian system", "Deutsch.ini", false, "ru", true,
         LanguageMenuEntry::MyLanguagePack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LanguageMenuState state =
            LanguageMenuFor(QString::fromLatin1(c.name), c.builtIn, QString::fromLatin1(c.system));
        EXPECT_EQ(state.russianShown, c.russianShown);
        EXPECT_EQ(state.checked, c.checked);
    }
}

} // namespace
