#include "ui/logic/pages/DialogButtonDelay.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The captions the button shows from the start, one tick a second, until it is free.
TEST(DialogButtonDelay, CountsFiveSecondsThenFreesTheButton) {
    DialogButtonDelay delay;
    delay.Start();
    QStringList captions;
    bool held = true;
    int ticks = 0;
    while (held && ticks < 20) {
        held = delay.Tick();
        ++ticks;
        captions << delay.Caption(u"Yes"_s);
    }
    EXPECT_EQ(ticks, DialogButtonDelay::kStartCount);
    EXPECT_EQ(captions,
              QStringList({u"Yes (5)"_s, u"Yes (4)"_s, u"Yes (3)"_s, u"Yes (2)"_s, u"Yes (1)"_s, u"Yes"_s}));
    EXPECT_FALSE(delay.Held());
}

TEST(DialogButtonDelay, CancelledDelayHoldsNothing) {
    DialogButtonDelay delay;
    EXPECT_FALSE(delay.Held());
    EXPECT_EQ(delay.Caption(u"Restore"_s), u"Restore"_s);
    delay.Start();
    delay.Tick();
    EXPECT_EQ(delay.Caption(u"Restore"_s), u"Restore (5)"_s);
    delay.Cancel();
    EXPECT_FALSE(delay.Held());
    EXPECT_EQ(delay.Caption(u"Restore"_s), u"Restore"_s);
    // A late tick of a cancelled delay does not hold the button again.
    EXPECT_FALSE(delay.Tick());
}

} // namespace
