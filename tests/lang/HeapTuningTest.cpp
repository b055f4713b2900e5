#include "lang/HeapTuning.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>
#include <thread>
#include <vector>

namespace {

// The anonymous memory this process holds resident, in kB.
long ResidentAnonymousKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerHeap = true;
#else
constexpr bool kSanitizerHeap = false;
#endif
#else
constexpr bool kSanitizerHeap = false;
#endif

} // namespace

// Passing work leaves its freed blocks scattered between blocks still in use, where the heap's own
// trimming at the top never reaches them.
TEST(HeapTuning, FreedMemoryBetweenLiveBlocksGoesBackToTheSystem) {
    if (kSanitizerHeap)
        GTEST_SKIP() << "the sanitizer's heap keeps its own pages";
    const long before = ResidentAnonymousKb();
    ASSERT_GT(before, 0) << "no RssAnon in /proc/self/status";

    constexpr size_t BlockBytes = 2048;
    constexpr size_t Blocks = 24 * 1024; // 48 MB
    std::vector<std::unique_ptr<char[]>> blocks(Blocks);
    for (auto& block : blocks) {
        block = std::make_unique<char[]>(BlockBytes);
        block[0] = 1; // touched, so resident
        block[BlockBytes - 1] = 1;
    }
    for (size_t i = 0; i < Blocks; ++i) {
        if (i % 64 != 0)
            blocks[i].reset();
    }
    const long afterFree = ResidentAnonymousKb();
    ReleaseFreeHeapMemory();
    const long afterRelease = ResidentAnonymousKb();

    // Most of the 48 MB stayed resident after the frees, and most of it left with the release.
    EXPECT_GT(afterFree - before, 30 * 1024);
    EXPECT_LT(afterRelease - before, 10 * 1024) << "before " << before << " kB, after the frees " << afterFree
                                                << " kB, after the release " << afterRelease << " kB";
}

// ctest runs each test in a process of its own, so the heap set-up stays within this test.
TEST(HeapTuning, AfterTheStartUpAThreadsPassingMemoryGoesBack) {
    if (kSanitizerHeap)
        GTEST_SKIP() << "the sanitizer's heap keeps its own pages";
    PrepareHeapForLargeData();
    SettleHeapAfterStartUp();
    const long before = ResidentAnonymousKb();
    ASSERT_GT(before, 0) << "no RssAnon in /proc/self/status";

    long whileHeld = 0;
    // Built and dropped the way a backup's archive is: many 64 KB pieces, then one large copy.
    std::thread([&whileHeld] {
        constexpr size_t PieceBytes = 64 * 1024;
        std::vector<std::unique_ptr<char[]>> pieces(512); // 32 MB
        for (auto& piece : pieces) {
            piece = std::make_unique<char[]>(PieceBytes);
            for (size_t at = 0; at < PieceBytes; at += 4096)
                piece[at] = 1;
        }
        auto copy = std::make_unique<char[]>(16 << 20);
        for (size_t at = 0; at < (16u << 20); at += 4096)
            copy[at] = 1;
        whileHeld = ResidentAnonymousKb();
    }).join();
    const long after = ResidentAnonymousKb();

    EXPECT_GT(whileHeld - before, 40 * 1024);
    EXPECT_LT(after - before, 8 * 1024)
        << "before " << before << " kB, while held " << whileHeld << " kB, after " << after << " kB";
}
