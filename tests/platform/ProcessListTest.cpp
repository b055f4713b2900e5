#include "platform/ProcessList.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(ProcessList, HoldsThisProgramByFileName) {
    QStringList list = {QStringLiteral("kept")};
    GetProcessList(list);
    ASSERT_GT(list.size(), 1);
    EXPECT_EQ(list.first(), u"kept"); // appends, never clears
    // argv[0] without its folder, as the C library saw it at start.
    EXPECT_TRUE(list.contains(QString::fromLocal8Bit(program_invocation_short_name)));
}

} // namespace
