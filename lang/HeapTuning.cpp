#include "lang/HeapTuning.h"

#include <cstdint>
#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

void PrepareHeapForLargeData() {
#if defined(__GLIBC__)
    constexpr std::uintptr_t HugePageSize = std::uintptr_t{2} << 20;
    // Address space only: a page is taken when first touched.
    constexpr int GrowthStep = 256 << 20;
    // Setting any of these turns off the C library's own sliding mmap threshold, so the threshold
    // is set too, to that sliding threshold's ceiling: the whole file's text built at each save
    // stays in the heap and reuses its pages instead of faulting in fresh ones.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TOP_PAD, GrowthStep);
    mallopt(M_TRIM_THRESHOLD, 2 * GrowthStep);

    // One block the top of the heap cannot hold makes the heap grow now, by the growth step.
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* volatile probe = std::malloc(std::size_t{1} << 20);
    std::free(probe);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t from = (before + HugePageSize - 1) & ~(HugePageSize - 1);
    const std::uintptr_t to = after & ~(HugePageSize - 1);
    // Fails harmlessly where transparent huge pages are off or missing.
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

void ReleaseFreeHeapMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void SettleHeapAfterStartUp() {
#if defined(__GLIBC__)
    // Enough slack that a save's passing buffers do not go back and fault in again each time.
    constexpr int TopPad = 1 << 20;
    constexpr int TrimThreshold = 4 << 20;
    mallopt(M_TOP_PAD, TopPad);
    mallopt(M_TRIM_THRESHOLD, TrimThreshold);
    malloc_trim(0);
#endif
}
