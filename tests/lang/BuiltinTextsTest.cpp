/*
 * Checks the built-in language table that LangTextEntries returns, where each entry has a section,
 * a key, English and Russian wording, and a pointer to the QString it fills. A global environment
 * records, before any test runs, which variables already hold text. The tests then check section
 * order and counts, key spelling, that SetAppTextsEn and SetAppTextsRu fill every variable, that
 * both languages take the same printf-style arguments, and that wordings relied on elsewhere stay
 * fixed.
 */
#include "lang/BuiltinLanguage.h"
#include "lang/LangTextRegistry.h"
#include "lang/LangTexts.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "tests/support/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Keys whose text was not empty when the tests began. A global environment is set up before
// any test runs, so no test can have applied a set yet, whatever order or process runs them.
class InitialTextsEnvironment : public ::testing::Environment {
public:
    // Runs once before every test, so the snapshot holds no matter which test applies a language
    // set first.
    void SetUp() override {
        checked = true;
        for (const LangTextEntry& entry : LangTextEntries()) {
            if (!entry.text->isEmpty())
                filledAtStart.push_back(entry.key);
        }
    }

    // Lets the empty-at-start test tell "SetUp never ran" apart from "nothing was filled".
    static inline bool checked = false;
    static inline std::vector<std::string> filledAtStart;
};

// Google Test takes ownership of the environment. The pointer is kept only so the registration
// runs during static initialisation.
[[maybe_unused]] ::testing::Environment* const initialTexts =
    ::testing::AddGlobalTestEnvironment(new InitialTextsEnvironment);

// "%s" and "%d" in order; any other use of '%' but "%%" comes back as "?" so it fails the comparison.
QStringList Placeholders(const QString& text) {
    // The optional dot makes a '%' at the very end match with an empty capture, which yields "?".
    // For example, "%s of %d%%" gives {"%s", "%d"}, while "50%" gives {"?"}.
    static const QRegularExpression percent(QStringLiteral("%(.?)"));
    QStringList found;
    for (const QRegularExpressionMatch& match : percent.globalMatch(text)) {
        const QString kind = match.captured(1);
        if (kind == u"s" || kind == u"d")
            found << u'%' + kind;
        else if (kind != u"%")
            found << QStringLiteral("?");
    }
    return found;
}

// Compares only prefix.size() characters, so a key exactly equal to the prefix also passes.
bool StartsWith(const char* text, const std::string& prefix) {
    return std::strncmp(text, prefix.c_str(), prefix.size()) == 0;
}

class BuiltinTextsTest : public ::testing::Test {
protected:
    std::span<const LangTextEntry> entries = LangTextEntries();
};

} // namespace

TEST_F(BuiltinTextsTest, EveryTextIsEmptyBeforeAnySetIsApplied) {
    ASSERT_TRUE(InitialTextsEnvironment::checked);
    // Google Test evaluates the streamed message only on failure, so front() is called only when
    // the list is non-empty.
    EXPECT_TRUE(InitialTextsEnvironment::filledAtStart.empty())
        << "first filled key: " << InitialTextsEnvironment::filledAtStart.front();
}

TEST_F(BuiltinTextsTest, SectionsFollowLoaderOrderWithTheirKeyCounts) {
    struct Run {
        std::string section;
        int count;
    };
    const std::vector<Run> expected = {
        {"frmMain", 114},
        {"frmCatCli", 15},
        {"frmDlg", 66},
        {"frmRules", 44},
        {"frmNotify", 37},
        {"frmHint", 20},
        {"frmReport", 50},
        {"lblColor", 10},
        {"frmRVEdit", 17},
        {"frmCharts", 9},
        {"frmSvod", 17},
        {"frmWizard", 40},
        {"Group", 10},
        {"lib_lng_btn", 43},
        {"lib_lng_Update", 18},
        {"lib_lng_Dialog", 26},
        {"lib_lng_Global", 17},
        {"lib_lng_FileMask", 9},
        {"lib_lng_Edit", 22},
        {"lib_lng_Date", 26},
        {"lib_lng_RestoreBackup", 13},
        {"lib_lng_Date_MonthText", 12},
        {"lib_lng_Date_Month", 12},
        {"lib_lng_Date_Day", 7},
        {"lib_lng_Date_ShortDay", 7},
    };

    // Contiguous runs: a section that came back later would show up as a second run.
    std::vector<Run> runs;
    int common = 0;
    for (const LangTextEntry& entry : entries) {
        // A new run begins whenever the section differs from the previous entry's section, so a
        // section split into two places counts as two runs.
        if (runs.empty() || runs.back().section != entry.section)
            runs.push_back({entry.section, 0});
        ++runs.back().count;
        common += entry.IsCommon() ? 1 : 0;
    }

    // 661 is the sum of the expected counts, and 212 is the sum of the twelve lib_lng_ runs.
    ASSERT_EQ(entries.size(), 661u);
    EXPECT_EQ(common, 212);
    // Asserted rather than expected, so the index loop below never reads past runs.
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(runs[i].section, expected[i].section) << "run " << i;
        EXPECT_EQ(runs[i].count, expected[i].count) << expected[i].section;
    }
}

TEST_F(BuiltinTextsTest, KeysAreUniqueAndSpelledAfterTheirSection) {
    const QSet<QString> svotKeys = {S("lng_frmSvot_TabDay"), S("lng_frmSvot_TabMonth"),
                                    S("lng_frmSvot_TabCategory"), S("lng_frmSvot_TabClients")};
    // Keys in these sections are numbered elements rather than named texts.
    const QSet<QString> arraySections = {S("lib_lng_Date_MonthText"), S("lib_lng_Date_Month"),
                                         S("lib_lng_Date_Day"), S("lib_lng_Date_ShortDay")};

    QSet<QString> seen;
    QString arraySection;
    int arrayIndex = 0;
    for (const LangTextEntry& entry : entries) {
        const QString key = S(entry.key);
        const QString section = S(entry.section);
        EXPECT_FALSE(seen.contains(key)) << entry.key;
        seen.insert(key);

        if (arraySections.contains(section)) {
            // Array elements count from 1 in their own run, written without leading zeros.
            arrayIndex = section == arraySection ? arrayIndex + 1 : 1;
            arraySection = section;
            EXPECT_EQ(key, section + QString::number(arrayIndex));
        } else if (entry.IsCommon()) {
            // Common keys start with their section name and an underscore, except lib_lng_Dialog,
            // whose keys use lib_lng_Dlg_.
            const std::string prefix =
                section == u"lib_lng_Dialog" ? "lib_lng_Dlg_" : std::string(entry.section) + "_";
            EXPECT_TRUE(StartsWith(entry.key, prefix)) << entry.key << " in " << entry.section;
        } else {
            // The four svot keys sit in frmSvod but are spelled lng_frmSvot_, and the check below
            // pins that section.
            const std::string prefix =
                svotKeys.contains(key) ? "lng_frmSvot_" : "lng_" + std::string(entry.section) + "_";
            EXPECT_TRUE(StartsWith(entry.key, prefix)) << entry.key << " in " << entry.section;
            if (svotKeys.contains(key)) {
                EXPECT_EQ(section, u"frmSvod") << entry.key;
            }
        }
    }

    // Two keys carry the Cyrillic capital Es (U+0421) where a Latin C would be expected.
    EXPECT_TRUE(seen.contains(S("lng_frmCatCli_edNew\u0421ategory")));
    EXPECT_TRUE(seen.contains(S("lng_frmCatCli_edNew\u0421lient")));
    EXPECT_FALSE(seen.contains(S("lng_frmCatCli_edNewCategory")));
    EXPECT_FALSE(seen.contains(S("lng_frmCatCli_edNewClient")));
}

TEST_F(BuiltinTextsTest, EachSetFillsEveryVariableWithItsOwnWording) {
    struct Set {
        const char* name;
        void (*apply)();
        bool russian;
    };
    // Applying a set changes the shared variables for the rest of the process. That is why the
    // empty-at-start check reads the environment's snapshot instead of the variables.
    for (const Set& set : {Set{"English", SetAppTextsEn, false}, Set{"Russian", SetAppTextsRu, true}}) {
        set.apply();
        for (const LangTextEntry& entry : entries) {
            EXPECT_FALSE(entry.text->isEmpty()) << set.name << ' ' << entry.key;
            // Each variable must hold exactly its entry's wording in the language just applied, so
            // a set that wrote one key's text into another's variable fails here.
            EXPECT_EQ(*entry.text, S(set.russian ? entry.russian : entry.english))
                << set.name << ' ' << entry.key;
        }
    }
}

TEST_F(BuiltinTextsTest, BothLanguagesTakeTheSameArguments) {
    for (const LangTextEntry& entry : entries) {
        const QStringList english = Placeholders(S(entry.english));
        QStringList russian = Placeholders(S(entry.russian));
        EXPECT_FALSE(english.contains(QStringLiteral("?"))) << entry.key;
        EXPECT_FALSE(russian.contains(QStringLiteral("?"))) << entry.key;
        // The Russian trigger text also names the label's board; the caller passes both.
        if (std::strcmp(entry.key, "lng_frmRules_trgLabel") == 0) {
            // The extra argument must be a trailing %s. Removing it lets the rest compare equal to
            // the English list.
            ASSERT_EQ(russian.size(), english.size() + 1);
            EXPECT_EQ(russian.takeLast(), QStringLiteral("%s"));
        }
        EXPECT_EQ(english, russian) << entry.key;
    }
}

TEST_F(BuiltinTextsTest, FileFiltersKeepTheirMaskInBothLanguages) {
    for (const LangTextEntry& entry : entries) {
        // Every other file-mask entry must have the form "description|mask", for example
        // "Application|*.exe; *.com". The mask half must match across both languages.
        if (std::strcmp(entry.section, "lib_lng_FileMask") != 0 ||
            std::strcmp(entry.key, "lib_lng_FileMask_SaveToPng") == 0)
            continue;
        const QStringList english = S(entry.english).split(u'|');
        const QStringList russian = S(entry.russian).split(u'|');
        ASSERT_EQ(english.size(), 2) << entry.key;
        ASSERT_EQ(russian.size(), 2) << entry.key;
        EXPECT_FALSE(english[0].isEmpty()) << entry.key;
        EXPECT_FALSE(russian[0].isEmpty()) << entry.key;
        EXPECT_EQ(english[1], russian[1]) << entry.key;
    }
}

TEST_F(BuiltinTextsTest, WordingsThatOtherCodeAndStoredFilesRelyOn) {
    struct Case {
        const QString* variable;
        const char* english;
        const char* russian; // nullptr: only the English wording is fixed
    };
    // Entries pin exact text byte for byte, spelling included. A nullptr English value means only
    // the Russian wording is fixed.
    const std::vector<Case> cases = {
        {&lng_frmMain_TaskRun, "Run task", nullptr},
        {&lng_frmMain_TrelloConnected, "Trello - connected  (@%s)", nullptr},
        {&lng_frmMain_TaskAttDTFormat, "yyyy-mm-dd hh:nn:ss", "yyyy-mm-dd hh:nn:ss"},
        {&lng_frmDlg_RemoveTask, "Delete task \"%s\"?", nullptr},
        {&lng_frmRules_trgClient, "If this is taks with client \"%s\".", nullptr},
        {&lng_frmSvod_SpentTime, "spent</br>time", nullptr},
        {&lng_frmSvod_CategoryInWork, "categories</br>in work", nullptr},
        {&lng_frmWizard_Prev, "< Previous", nullptr},
        {&lib_lng_Update_NewBetaVersion, "New beta version avalible for application - %s (%s)", nullptr},
        {&lib_lng_FileMask_Execute, "Application|*.exe; *.com", nullptr},
        {&lib_lng_Date_DTNoResult, "Is not set", "Не указано"},
        {&lib_lng_Date_MonthText3, "march", "марта"},
        {&lib_lng_Date_ShortDay7, "Su", "Вс"},
        {&lng_frmNotify_WriteError, nullptr, "Ошибка восстановления - проблемы с записью файлов."},
    };
    for (const Case& c : cases) {
        // Looks the entry up by the variable's address. The assert stops the test if a variable is
        // missing from the table.
        const LangTextEntry* entry = FindLangTextEntry(c.variable);
        ASSERT_NE(entry, nullptr);
        if (c.english) {
            EXPECT_STREQ(entry->english, c.english) << entry->key;
        }
        if (c.russian) {
            EXPECT_STREQ(entry->russian, c.russian) << entry->key;
        }
    }
}
