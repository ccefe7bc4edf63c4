#pragma once
// WriteAhead: for stores that stream through more memory than the caches hold, where the
// processor's own prefetching does not keep ahead of them and each store waits for its line.

#include <cstddef>
#include <cstdint>

// Asks for the cache line `bytes` past `at`, to be written soon. The address is only a hint,
// never dereferenced, so it may lie past the end of the storage.
inline void WriteAhead(const void* at, size_t bytes)
{
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(at) + bytes), 1, 3);
}
