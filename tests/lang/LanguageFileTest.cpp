/*
 * Tests how a language file fills the program's global text variables, listed in a registry where
 * each entry carries its section, key, English and Russian wording and an added flag. A load
 * empties every older text the file does not set, while added texts fall back to English.
 * LanguageList puts the two built-in languages before .ini files found in a folder, and
 * CurrentLanguageIndex finds a stored choice in that list. ApplyLanguage accepts only plain file
 * names inside the language folder and otherwise falls back to a built-in set. Each test starts
 * from the English texts in a fresh temporary folder.
 */
#include "lang/LanguageFile.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTextRegistry.h"
#include "lang/LangTexts.h"
#include "lang/TextFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/Utf8Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Picks the entry's English or Russian wording. Returns an empty string when no registry entry
// matches.
QString BuiltinText(const QString& variable, BuiltinLanguage language) {
    const LangTextEntry* entry = FindLangTextEntry(&variable);
    return entry ? S(language == BuiltinLanguage::Russian ? entry->russian : entry->english) : QString();
}

// Each test starts from the English set, so a text that a load empties is seen to change.
class LanguageFileTest : public ::testing::Test {
protected:
    // The texts are global, so each test resets them to English, and emptied texts are then seen
    // as a change.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        SetAppTextsEn();
    }

    QString Path(const QString& name) const { return folder_.filePath(name); }

    // Creates parent folders first so nested names like "Lang/sub/x.ini" work. A failed open is
    // ignored, and the path is returned either way.
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = Path(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    QTemporaryDir folder_;
};

// The keys that language files held before texts were added to the program, as "section key".
std::vector<std::pair<QString, QString>> OriginalKeys() {
    // Reads lines of the form "section key". Blank lines, # comments and lines without exactly two
    // parts are skipped. A missing file yields an empty list, which the callers' size checks then
    // reject.
    QFile file(QStringLiteral(ZB_TEST_DATA_DIR "/language/original-keys.txt"));
    std::vector<std::pair<QString, QString>> keys;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u' ');
        if (parts.size() == 2)
            keys.emplace_back(parts[0], parts[1]);
    }
    return keys;
}

} // namespace

TEST_F(LanguageFileTest, OneKeyFileSetsThatTextAndEmptiesAllOthers) {
    // Apart from the one key set, no check is made on added texts; they are covered elsewhere.
    ASSERT_TRUE(LoadLanguageFile(Write(S("Deutsch.ini"), "[frmMain]\r\nlng_frmMain_SpentToday=heute\r\n")));
    EXPECT_EQ(lng_frmMain_SpentToday, S("heute"));
    for (const LangTextEntry& entry : LangTextEntries()) {
        if (entry.text != &lng_frmMain_SpentToday && !entry.added) {
            EXPECT_TRUE(entry.text->isEmpty()) << entry.key;
        }
    }
}

// A missing file is a successful load: added texts take English and every other text is emptied.
TEST_F(LanguageFileTest, MissingFileEmptiesEveryTextButTheNewerOnes) {
    EXPECT_TRUE(LoadLanguageFile(Path(S("missing.ini"))));
    for (const LangTextEntry& entry : LangTextEntries()) {
        if (entry.added)
            EXPECT_EQ(*entry.text, S(entry.english)) << entry.key;
        else
            EXPECT_TRUE(entry.text->isEmpty()) << entry.key;
    }
}

// Starting from Russian shows that an added text absent from the file takes English, not the
// Russian that was there before. An empty written value stays empty, and a key under the wrong
// section counts as absent.
TEST_F(LanguageFileTest, NewerTextsTakeEnglishOnlyWhenTheFileLacksThem) {
    SetAppTextsRu();
    struct Case {
        const char* what;
        const char* file;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"absent", "[frmMain]\nlng_frmMain_SpentToday=heute", "Clear note"},
        {"written", "[frmRVEdit]\nlng_frmRVEdit_ClearNote=Leeren", "Leeren"},
        {"written empty", "[frmRVEdit]\nlng_frmRVEdit_ClearNote=", ""},
        {"in another section", "[frmMain]\nlng_frmRVEdit_ClearNote=Leeren", "Clear note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LoadLanguageFile(Write(S("Test.ini"), c.file)));
        EXPECT_EQ(lng_frmRVEdit_ClearNote, S(c.expected));
    }
}

// A folder in place of the file fails the load before any text changes, so the English from SetUp
// remains.
TEST_F(LanguageFileTest, UnreadableFileLeavesTheTextsAlone) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(S("Folder.ini")));
    EXPECT_FALSE(LoadLanguageFile(Path(S("Folder.ini"))));
    EXPECT_EQ(lng_frmMain_SpentToday, S("Spent today"));
}

// Section and key names ignore letter case, but each key is found only in its own section. For
// example, frmSvot keys live in frmSvod, and month keys live in lib_lng_Date_Month. A key whose
// name holds a Cyrillic letter matches only that spelling.
TEST_F(LanguageFileTest, EachKeyIsFoundOnlyInItsOwnSectionAndSpelling) {
    struct Case {
        const char* what;
        const char* file;
        const QString* variable;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"capitals", "[FRMMAIN]\nLNG_FRMMAIN_SPENTTODAY=heute", &lng_frmMain_SpentToday, "heute"},
        {"value with =", "[frmMain]\nlng_frmMain_TimeSpent=a=b=c", &lng_frmMain_TimeSpent, "a=b=c"},
        {"frmSvot key in frmSvod", "[frmSvod]\nlng_frmSvot_TabDay=Tag", &lng_frmSvot_TabDay, "Tag"},
        {"frmSvot key in frmMain", "[frmMain]\nlng_frmSvot_TabDay=Tag", &lng_frmSvot_TabDay, ""},
        {"Dlg key in lib_lng_Dialog", "[lib_lng_Dialog]\nlib_lng_Dlg_Title_Warning=Achtung",
         &lib_lng_Dlg_Title_Warning, "Achtung"},
        {"array key in its own section", "[lib_lng_Date_Month]\nlib_lng_Date_Month1=Januar",
         &lib_lng_Date_Month1, "Januar"},
        {"array key in lib_lng_Date", "[lib_lng_Date]\nlib_lng_Date_Month1=Januar", &lib_lng_Date_Month1, ""},
        {"Cyrillic Es",
         "[frmCatCli]\nlng_frmCatCli_edNew\xD0\xA1"
         "ategory=Neu",
         &lng_frmCatCli_edNewСategory, "Neu"},
        {"Latin C", "[frmCatCli]\nlng_frmCatCli_edNewCategory=Neu", &lng_frmCatCli_edNewСategory, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(LoadLanguageFile(Write(S("Test.ini"), c.file)));
        EXPECT_EQ(*c.variable, S(c.expected));
    }
}

// The file value is stored as written. Only a single %s is accepted when formatting; any other
// placeholder makes FormatText use the built-in wording, here English from SetUp.
TEST_F(LanguageFileTest, DamagedPlaceholderFallsBackToTheBuiltinWording) {
    struct Case {
        const char* value;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Zeit: %s", "Zeit: 5 min."},
        {"Zeit: %d", "Total time: 5 min."},
        {"Zeit: %x", "Total time: 5 min."},
        {"Zeit: %s %s", "Total time: 5 min."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_TRUE(LoadLanguageFile(
            Write(S("Test.ini"), QByteArray("[frmMain]\nlng_frmMain_TimeSpent=") + c.value)));
        EXPECT_EQ(lng_frmMain_TimeSpent, S(c.value)) << "stored as written";
        EXPECT_EQ(FormatText(lng_frmMain_TimeSpent, {QStringLiteral("5 min.")}), S(c.expected));
    }
}

// Each case resets to English first. TimeSpent stays empty in every case because the repeated
// [frmMain] header opens nothing.
TEST_F(LanguageFileTest, BadFilesNeverBreakTheLoad) {
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>((i * 7919) % 256));
    struct Case {
        const char* what;
        QByteArray file;
        const char* spentToday;
    };
    const std::vector<Case> cases = {
        {"empty", QByteArray(), ""},
        {"byte-order mark only", QByteArray("\xEF\xBB\xBF"), ""},
        {"binary garbage", garbage, ""},
        {"repeated section", "[frmMain]\nlng_frmMain_SpentToday=eins\n[frmMain]\nlng_frmMain_TimeSpent=zwei",
         "eins"},
        {"damaged lines", "[frmMain\nlng_frmMain_SpentToday\n[frmMain]\n=x\nlng_frmMain_SpentToday=\xFFok",
         "\xEF\xBF\xBDok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetAppTextsEn();
        ASSERT_TRUE(LoadLanguageFile(Write(S("Bad.ini"), c.file)));
        EXPECT_EQ(lng_frmMain_SpentToday, S(c.spentToday));
        EXPECT_TRUE(lng_frmMain_TimeSpent.isEmpty());
    }
}

// The two built-in languages come first and are marked local; then come .ini files sorted by name,
// with the extension matched in any letter case and removed from the title. Text files and folders
// named like .ini are left out. A trailing slash makes no difference.
TEST_F(LanguageFileTest, ListsBuiltinLanguagesThenLanguageFilesByName) {
    Write(S("Lang/Polski.ini"), "");
    Write(S("Lang/Deutsch.ini"), "");
    Write(S("Lang/readme.txt"), "");
    Write(S("Lang/Sub.ini/Inner.ini"), "");
    Write(S("Lang/Upper.INI"), "");

    for (const QString& folder : {Path(S("Lang")), Path(S("Lang/"))}) {
        SCOPED_TRACE(folder.toStdString());
        const QList<LanguageListEntry> list = LanguageList(folder);
        QStringList titles, names;
        QList<bool> local;
        for (const LanguageListEntry& entry : list) {
            titles.append(entry.title);
            names.append(entry.languageName);
            local.append(entry.local);
        }
        EXPECT_EQ(titles, QStringList({S("English"), S("Русский"), S("Deutsch"), S("Polski"), S("Upper")}));
        EXPECT_EQ(names, QStringList({S("en"), S("ru"), S("Deutsch.ini"), S("Polski.ini"), S("Upper.INI")}));
        EXPECT_EQ(local, QList<bool>({true, true, false, false, false}));
    }
    // A missing folder or an empty folder setting lists only the two built-in languages.
    for (const QString& folder : {Path(S("Missing")), QString()})
        EXPECT_EQ(LanguageList(folder).size(), 2);
}

// Built-in names must match exactly in lower case, and an unknown local name maps to index 0. File
// names match in any letter case, while an unknown file, or a built-in name marked as non-local,
// gives −1.
TEST_F(LanguageFileTest, CurrentLanguageIndexFindsTheStoredChoice) {
    Write(S("Lang/Deutsch.ini"), "");
    Write(S("Lang/Polski.ini"), "");
    const QList<LanguageListEntry> list = LanguageList(Path(S("Lang")));
    struct Case {
        const char* name;
        bool local;
        int expected;
    };
    const std::vector<Case> cases = {
        {"ru", true, 1},
        {"en", true, 0},
        {"de", true, 0},
        {"RU", true, 0},
        {"", true, 0},
        {"Deutsch.ini", false, 2},
        {"deutsch.INI", false, 2},
        {"Polski.ini", false, 3},
        {"Missing.ini", false, -1},
        {"ru", false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrentLanguageIndex(list, S(c.name), c.local), c.expected) << c.name << " " << c.local;
}

TEST_F(LanguageFileTest, ApplyLanguageReadsOnlyFilesOfTheLanguageFolder) {
    const QByteArray german = "[frmMain]\nlng_frmMain_SpentToday=heute";
    Write(S("Lang/Deutsch.ini"), german);
    Write(S("Lang/sub/x.ini"), german);
    Write(S("x.ini"), german);
    ASSERT_TRUE(QDir(folder_.path()).mkpath(S("Lang/Folder.ini")));
    const QString outside = Path(S("x.ini"));

    struct Case {
        QString name;
        bool local;
        const char* systemId;
        const char* storedName;
        bool storedLocal;
    };
    // Only an empty name consults the system id ("ru" gives ru, anything else en). A non-empty
    // name that cannot be used gives en. That includes a missing or folder-named file, a local
    // file name, a ../ or absolute path, a subfolder with either slash, and an embedded NUL.
    const std::vector<Case> cases = {
        {S("Deutsch.ini"), false, "ru", "Deutsch.ini", false},
        {S("Missing.ini"), false, "ru", "en", true},
        {S("Folder.ini"), false, "ru", "en", true},
        {S("Deutsch.ini"), true, "ru", "en", true},
        {S("ru"), true, "en", "ru", true},
        {S("en"), true, "ru", "en", true},
        {S("de"), true, "ru", "en", true},
        {S("RU"), true, "ru", "en", true},
        {S(""), true, "ru", "ru", true},
        {S(""), false, "ru", "ru", true},
        {S(""), true, "de", "en", true},
        {S("../x.ini"), false, "ru", "en", true},
        {outside, false, "ru", "en", true},
        {S("sub/x.ini"), false, "ru", "en", true},
        {S("sub\\x.ini"), false, "ru", "en", true},
        {S("Deutsch.ini") + QChar(0), false, "ru", "en", true},
    };
    for (const QString& folder : {Path(S("Lang")), Path(S("Lang/"))}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((c.name + u' ' + folder).toStdString());
            // Both calls together leave English texts and English as the last built-in set before
            // each apply.
            SetAppTextsRu();
            SetAppTextsEn();
            const LanguageChoice choice = ApplyLanguage(c.name, c.local, folder, S(c.systemId));
            EXPECT_EQ(choice.languageName, S(c.storedName));
            EXPECT_EQ(choice.local, c.storedLocal);
            // A file choice is shown by its text; a built-in choice must set both the last
            // built-in language and its wording.
            if (!c.storedLocal) {
                EXPECT_EQ(lng_frmMain_SpentToday, S("heute"));
                continue;
            }
            const BuiltinLanguage expected =
                choice.languageName == u"ru" ? BuiltinLanguage::Russian : BuiltinLanguage::English;
            EXPECT_EQ(LastBuiltinLanguage(), expected);
            EXPECT_EQ(lng_frmMain_SpentToday, BuiltinText(lng_frmMain_SpentToday, expected));
        }
    }
}

// An empty folder setting must not mean the working folder. Deutsch.ini sitting there is neither
// applied nor listed, and the name falls back to en.
TEST_F(LanguageFileTest, EmptyFolderSettingIsNotTheWorkingFolder) {
    Write(S("Deutsch.ini"), "[frmMain]\nlng_frmMain_SpentToday=heute");
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    const LanguageChoice choice = ApplyLanguage(S("Deutsch.ini"), false, QString(), S("ru"));
    const qsizetype listed = LanguageList(QString()).size();
    // The working folder is restored before the checks so it is back even when one of them fails.
    QDir::setCurrent(saved);
    EXPECT_EQ(choice.languageName, S("en"));
    EXPECT_TRUE(choice.local);
    EXPECT_EQ(listed, 2);
}

TEST_F(LanguageFileTest, OnlyTextsMissingFromTheOriginalKeysAreMarkedAdded) {
    const std::vector<std::pair<QString, QString>> original = OriginalKeys();
    // The data file must hold all 637 original keys; an empty list from a missing file would fail
    // here.
    ASSERT_EQ(original.size(), 637u);
    std::vector<std::pair<QString, QString>> notAdded;
    for (const LangTextEntry& entry : LangTextEntries()) {
        const std::pair<QString, QString> key{S(entry.section), S(entry.key)};
        const bool known = std::find(original.begin(), original.end(), key) != original.end();
        EXPECT_NE(known, entry.added) << entry.key;
        if (!entry.added)
            notAdded.push_back(key);
    }
    // The registry's non-added entries must match the original keys one for one and in the same
    // order.
    EXPECT_EQ(notAdded, original) << "the original keys, in loader order";
}

// A file written before texts were added still shows every text: its own wording where it has
// one, the English one for the texts added since.
TEST_F(LanguageFileTest, FileWithTheOriginalKeysLeavesNoTextBlank) {
    const std::vector<std::pair<QString, QString>> original = OriginalKeys();
    ASSERT_FALSE(original.empty());
    QByteArray file;
    QString section;
    // A header is written whenever the section changes, so the keys must come grouped by section,
    // as the registry order already groups them.
    for (const auto& [keySection, key] : original) {
        if (keySection != section) {
            section = keySection;
            file += "[" + section.toUtf8() + "]\n";
        }
        file += key.toUtf8() + "=<" + key.toUtf8() + ">\n";
    }
    SetAppTextsRu();
    ASSERT_TRUE(LoadLanguageFile(Write(S("Old.ini"), file)));
    for (const LangTextEntry& entry : LangTextEntries()) {
        const std::pair<QString, QString> key{S(entry.section), S(entry.key)};
        const bool known = std::find(original.begin(), original.end(), key) != original.end();
        // Each original key reads back as "<key>". Added texts take English even though Russian
        // was set before the load.
        EXPECT_EQ(*entry.text, known ? u'<' + key.second + u'>' : S(entry.english)) << entry.key;
    }
    EXPECT_EQ(lng_frmNotify_SaveFailedOnClose,
              BuiltinText(lng_frmNotify_SaveFailedOnClose, BuiltinLanguage::English));
}
