/*
 * Checks the shape of generated ids: a kind prefix, a 14-digit stamp of the current time, then
 * digits, with a fixed total length. A FakeClock set as the clock through ScopedClock fixes "now",
 * so the stamp part can be compared exactly and several kinds can be checked at one moment.
 */
#include "core/text/UniqueId.h"
#include "lang/Clock.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

TEST(MakeUniqueID, PrefixStampOfNowAndFourDigits) {
    FakeClock clock(*DateTime::FromParts(2024, 3, 5, 14, 30, 15, 999));
    ScopedClock scoped(clock);
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = MakeUniqueID(IdKindTask);
        ASSERT_EQ(id.size(), UniqueIdLength);
        // "TSK" plus the stamp 20240305143015 makes 17 characters, and the 999 ms of the fake time
        // are not written.
        EXPECT_EQ(id.left(17), u"TSK20240305143015");
        for (const QChar c : id.mid(17))
            EXPECT_TRUE(c >= u'0' && c <= u'9') << id.toStdString();
        seen.insert(id);
    }
    // Same second, random digits: collisions are rare, not impossible (callers retry).
    EXPECT_GT(seen.size(), 150);
}

TEST(MakeUniqueID, EveryKindMakesAnIdOfTheSameShape) {
    FakeClock clock(*DateTime::FromParts(2024, 3, 5));
    ScopedClock scoped(clock);
    for (const QStringView kind :
         {IdKindTask, IdKindGroup, IdKindClientFolder, IdKindClient, IdKindCategoryFolder, IdKindCategory,
          IdKindRule, IdKindSchedulerElement}) {
        const QString id = MakeUniqueID(kind);
        EXPECT_EQ(id.size(), UniqueIdLength);
        EXPECT_TRUE(id.startsWith(kind));
    }
}

} // namespace
