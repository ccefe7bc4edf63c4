#pragma once
// WriteAhead: for stores that stream through more memory than the caches hold, where the
// processor's own prefetching does not keep ahead of them and each store waits for its line.

#include <cstddef>
#include <cstdint>

// Far enough ahead for the line to arrive before the stores reach it, near enough for it to
// stay: measured on the layout walk's points and on the preview's vertices.
inline constexpr size_t kWriteAheadBytes = 4096;

// Asks for the cache line `bytes` past `at`, to be written soon. The address is only a hint,
// never dereferenced, so it may lie past the end of the storage.
inline void WriteAhead(const void* at, size_t bytes = kWriteAheadBytes)
{
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(at) + bytes), 1, 3);
}
