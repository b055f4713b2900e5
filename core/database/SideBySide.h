#pragma once

#include <cstdint>
#include <functional>

// Large loads split their work between a few threads side by side.

// How many threads `amount` of work is worth: one per `amountPerThread`, at least one, at most
// `maxThreads` and the machine's cores.
int ThreadsFor(std::int64_t amount, std::int64_t amountPerThread, int maxThreads);

// Runs `work` on `threads` threads, the calling one among them, and returns when all are done.
// Each thread takes its own share (e.g. runs of rows from a shared counter). The other threads'
// heaps are prepared for large data first, as they build much of it.
void RunSideBySide(int threads, const std::function<void()>& work);
