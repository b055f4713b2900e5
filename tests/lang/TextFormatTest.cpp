/*
 * Checks TryFormatText, a strict printf-like filler that returns no value when a pattern and its
 * arguments do not fit together. It also checks FormatText, which uses the built-in wording when a
 * language text cannot be filled and otherwise fills a pattern leniently. The damaged-text test
 * overwrites a global language string, then restores it and ends in English, so later tests see
 * the usual texts.
 */
#include "lang/TextFormat.h"
#include "lang/BuiltinLanguage.h"
#include "lang/LangTexts.h"

#include "tests/support/Utf8Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {} // namespace

// Precision pads numbers with zeros, so "%.4d" of 7 gives "0007". A minus sign stays in front of
// each padded part, giving "-1:-05". Upper-case %S and %D are filled like %s and %d.
TEST(TextFormat, FillsTheKnownForms) {
    struct Case {
        const char* pattern;
        std::vector<FormatArg> args;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"Total time: %s", {S("1:30 h.")}, "Total time: 1:30 h."},
        {"Completed: %d of %d", {3, 7}, "Completed: 3 of 7"},
        {"%d:%2.2d", {1, 5}, "1:05"},
        {"%d:%2.2d", {-1, -5}, "-1:-05"},
        {"%.4d-%.2d", {7, 3}, "0007-03"},
        {"[%5s|%-5s]", {S("ab"), S("cd")}, "[   ab|cd   ]"},
        {"100%% of %s", {S("it")}, "100% of it"},
        {"no placeholders", {}, "no placeholders"},
        {"extra args are ignored: %s", {S("a"), S("b"), 3}, "extra args are ignored: a"},
        {"%S and %D", {S("up"), 2}, "up and 2"},
    };
    for (const Case& c : cases) {
        const auto result = TryFormatText(S(c.pattern), c.args);
        ASSERT_TRUE(result.has_value()) << c.pattern;
        EXPECT_EQ(*result, S(c.expected)) << c.pattern;
    }
}

// Each case breaks strict filling in its own way: too few arguments, the wrong kind of argument,
// an unknown or dangling conversion, %n or %p, and a width too large to honour.
TEST(TextFormat, StrictFormattingRefusesWhatItCannotFill) {
    struct Case {
        const char* pattern;
        std::vector<FormatArg> args;
    };
    const std::vector<Case> cases = {
        {"missing %s", {}},       {"number for text %s", {5}}, {"text for number %d", {S("x")}},
        {"unknown %x", {S("x")}}, {"dangling %", {}},          {"pointer %n%p", {1, 2}},
        {"huge %99999999d", {1}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(TryFormatText(S(c.pattern), c.args).has_value()) << c.pattern;
}

// "Gesamt: %d %s %n" wants a number first and uses %n, so it cannot be filled, and the English
// built-in pattern is used instead. In Russian, "%s %s" has one argument too few, so the Russian
// built-in wording is used.
TEST(TextFormat, DamagedLanguageTextFallsBackToTheBuiltinWording) {
    SetAppTextsEn();
    const QString saved = lng_frmMain_TimeSpent;
    lng_frmMain_TimeSpent = S("Gesamt: %d %s %n");
    EXPECT_EQ(FormatText(lng_frmMain_TimeSpent, {S("5 min.")}), S("Total time: 5 min."));

    SetAppTextsRu();
    lng_frmMain_TimeSpent = S("%s %s");
    EXPECT_EQ(FormatText(lng_frmMain_TimeSpent, {S("5 мин.")}), S("Всего времени: 5 мин."));

    SetAppTextsEn();
    lng_frmMain_TimeSpent = saved;
}

// A pattern that is not a known language text is filled as far as it can be: the one argument
// fills %s, and the rest stays as written.
TEST(TextFormat, ForeignPatternIsFilledLeniently) {
    const QString pattern = S("a %s b %d c %q");
    EXPECT_EQ(FormatText(pattern, {S("x")}), S("a x b %d c %q"));
}
