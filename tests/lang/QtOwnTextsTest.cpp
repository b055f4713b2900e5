#include "lang/QtOwnTexts.h"

#include "tests/support/TestApplication.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Which of Qt's translations a language choice takes: Russian for the built-in Russian, none for
// English, and for a language file the language its name names, by code or by name.
TEST(QtOwnTextsTest, TheTranslationFollowsTheLanguageChosen) {
    struct Case {
        QString languageName;
        bool local;
        QString locale;
    };
    const Case cases[] = {
        {u"ru"_s, true, u"ru"_s},
        {u"en"_s, true, QString()},
        // A built-in choice is never read as a file's name.
        {u"de"_s, true, QString()},
        {u"Deutsch.ini"_s, false, u"de_DE"_s},
        {u"german.INI"_s, false, u"de_DE"_s},
        {u"Русский.ini"_s, false, u"ru_RU"_s},
        {u"Polski.ini"_s, false, u"pl_PL"_s},
        {u"pt_BR.ini"_s, false, u"pt_BR"_s},
        {u"uk.ini"_s, false, u"uk_UA"_s},
        {u"English.ini"_s, false, QString()},
        {u"Klingon.ini"_s, false, QString()},
        {u"My words.ini"_s, false, QString()},
        {u".ini"_s, false, QString()},
        {QString(), false, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtTranslationLocale(c.languageName, c.local), c.locale)
            << c.languageName.toStdString() << " " << c.local;
}

// Installed, swapped and removed with the application; a locale without a translation leaves
// Qt's English.
TEST(QtOwnTextsTest, UsesOneTranslationAtATimeAndRemovesItWhenGone) {
    EnsureCoreApplication();
    const auto save = [] { return QCoreApplication::translate("QPlatformTheme", "Save"); };
    {
        QtOwnTexts texts;
        EXPECT_TRUE(texts.Use(u"ru"_s)) << "qt6-translations-l10n installed?";
        EXPECT_EQ(save(), u"Сохранить"_s);
        EXPECT_TRUE(texts.Use(u"de_DE"_s));
        EXPECT_EQ(save(), u"Speichern"_s);
        EXPECT_FALSE(texts.Use(QString()));
        EXPECT_EQ(save(), u"Save"_s);
        EXPECT_TRUE(texts.Use(u"ru"_s));
    }
    EXPECT_EQ(save(), u"Save"_s) << "gone with its owner";

    QTemporaryDir empty;
    QtOwnTexts nowhere(empty.path());
    EXPECT_FALSE(nowhere.Use(u"ru"_s));
    EXPECT_EQ(save(), u"Save"_s);
}

} // namespace
