/*
 * Maps receiver pointers to their places in an open-addressed table that starts from each
 * receiver's home slot. Doubling keeps the table at most half full. Removal shifts later entries
 * back, so a lookup can stop at the first empty slot.
 */
#include "messaging/internal/receiver_places.h"

#include <new>

namespace {
constexpr size_t kFirstSlots = 32;
} // namespace

bool LMsgReceiverPlaces::Grow()
{
    std::vector<Slot> old;
    try {
        // Sizes run 32, 64, 128 and so on. The swaps happen only after the allocation has
        // succeeded, so on bad_alloc slots_ is left untouched.
        std::vector<Slot> larger(slots_.empty() ? kFirstSlots : 2 * slots_.size());
        old.swap(slots_);
        slots_.swap(larger);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Entries are placed again through SlotOf rather than copied by index, and count_ is rebuilt
    // from the entries placed.
    count_ = 0;
    for (const Slot& slot : old) {
        if (slot.receiver != nullptr) {
            slots_[SlotOf(slot.receiver)] = slot;
            ++count_;
        }
    }
    return true;
}

bool LMsgReceiverPlaces::GrowFor(size_t count)
{
    // Keeps the table at least half empty: for 20 receivers it grows until it has at least 40
    // slots, so from 32 to 64.
    while (2 * count > slots_.size()) {
        if (!Grow())
            return false;
    }
    return true;
}

bool LMsgReceiverPlaces::Set(LMsgReceiverInterface* receiver, Place place)
{
    if (2 * (count_ + 1) > slots_.size() && !Grow()) {
        slots_ = {};
        count_ = 0;
        return false;
    }
    Slot& slot = slots_[SlotOf(receiver)];
    // Replacing the place of a receiver already present leaves count_ unchanged.
    if (slot.receiver == nullptr)
        ++count_;
    slot = Slot{receiver, place};
    return true;
}

// The entries behind the removed one that could not stand in their home slot move back, so that
// every search still finds its receiver before the first empty slot.
void LMsgReceiverPlaces::Remove(LMsgReceiverInterface* receiver) noexcept
{
    if (count_ == 0)
        return;
    const size_t hole = SlotOf(receiver);
    if (slots_[hole].receiver == nullptr)
        return;
    --count_;
    RemoveShiftingBack(
        slots_, hole, [](const Slot& slot) { return slot.receiver != nullptr; },
        [this](const Slot& slot) { return Home(slot.receiver); });
}

void LMsgReceiverPlaces::Clear() noexcept
{
    if (count_ == 0)
        return;
    for (Slot& slot : slots_)
        slot = Slot();
    count_ = 0;
}
