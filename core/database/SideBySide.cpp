/*
 * Decides how many threads some work is worth, then runs that work on them with the caller as one.
 * The helper jthreads join as their vector leaves scope, so the return waits for all of them.
 */
#include "core/database/SideBySide.h"

#include <algorithm>
#include <thread>
#include <vector>

int ThreadsFor(std::int64_t amount, std::int64_t amountPerThread, int maxThreads) {
    const auto cores = static_cast<std::int64_t>(std::max(1u, std::thread::hardware_concurrency()));
    // For example, 10,000 at 2,000 per thread on 8 cores with maxThreads 4: 5 clamps to 4.
    return static_cast<int>(
        std::clamp<std::int64_t>(amount / amountPerThread, 1, std::min<std::int64_t>(cores, maxThreads)));
}

void RunSideBySide(int threads, const std::function<void()>& work) {
    std::vector<std::jthread> helpers;
    helpers.reserve(static_cast<size_t>(std::max(threads - 1, 0)));
    for (int n = 1; n < threads; ++n)
        helpers.emplace_back(work);
    work();
} // the helpers join here
