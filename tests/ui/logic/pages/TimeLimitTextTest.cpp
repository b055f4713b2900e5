#include "ui/logic/pages/TimeLimitText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The limit field is a plain line: it takes whatever is typed, so it reads the digits of every
// script as the length field does, and refuses what is still no limit.
TEST(TimeLimitText, ReadsTheDigitsOfEveryScript) {
    struct Case {
        const char16_t* text;
        std::optional<int> minutes;
    };
    for (const Case& c : {
             Case{u"02:15", 135},
             Case{u" 2:15 ", 135},
             Case{u"99:59", 99 * 60 + 59},
             Case{u"\u0660\u0662:\u0661\u0665", 135},    // Arabic-Indic
             Case{u"\uFF10\uFF12:\uFF11\uFF15", 135},    // full-width
             Case{u"\u0662:1\uFF15", 135},               // mixed scripts
             Case{u"\u0661:\u0667\u0665", std::nullopt}, // 75 minutes
             Case{u"\u0661\u0660\u0660:00", std::nullopt},
             Case{u"\uFF12:\uFF15", std::nullopt}, // one digit of minutes
             Case{u"2:1\u00B2", std::nullopt},     // superscript two is no digit
             Case{u"abc", std::nullopt},
         }) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(TimeLimitFromText(text), c.minutes);
    }
}

} // namespace
