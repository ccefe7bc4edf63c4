#pragma once
// The two pieces that the receiver tables keyed by address share: where a receiver's search
// starts in a table of a power of two slots, and removal from such a table with linear probing.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// Fibonacci hashing: receivers are objects, whose low address bits say little. `shift` is 64 less
// the number of bits of a slot index.
inline size_t AddressHome(const void* address, int32_t shift) noexcept
{
    constexpr uint64_t kHashFactor = 0x9E3779B97F4A7C15u;
    const uint64_t hash = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address)) * kHashFactor;
    return static_cast<size_t>(hash >> shift);
}

// The shift of AddressHome for a table of `slots` slots, a power of two.
inline int32_t AddressHomeShift(size_t slots) noexcept
{
    return 64 - std::countr_zero(slots);
}

// Empties the slot at `hole`. The used slots behind it that could not stand in their home slot
// move back, so that every search still finds its key before the first empty slot.
template <class Slot, class IsUsed, class HomeOf>
void RemoveShiftingBack(std::vector<Slot>& slots, size_t hole, IsUsed isUsed, HomeOf homeOf) noexcept
{
    const size_t mask = slots.size() - 1;
    for (size_t i = (hole + 1) & mask; isUsed(slots[i]); i = (i + 1) & mask) {
        const size_t home = homeOf(slots[i]);
        // The slot may move to the hole unless its home lies cyclically in (hole, i].
        const bool homeBetween = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (!homeBetween) {
            slots[hole] = slots[i];
            hole = i;
        }
    }
    slots[hole] = Slot();
}
