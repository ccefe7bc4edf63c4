#include "messaging/value_tx_list.h"

#include "messaging/internal/address_table.h"
#include "messaging/msg.h"
#include "messaging/msg_receiver.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

namespace {
constexpr size_t kFirstRoom = 16;
constexpr size_t kFirstSlots = 32;
// A slot holds a position plus one.
constexpr size_t kMostEntries = std::numeric_limits<uint32_t>::max() - 1;
} // namespace

inline size_t LValueTxList::Home(const LMsgReceiverInterface* receiver) const noexcept
{
    return AddressHome(receiver, homeShift_);
}

inline size_t LValueTxList::SlotOf(const LMsgReceiverInterface* receiver) const noexcept
{
    const size_t mask = slots_.size() - 1;
    size_t i = Home(receiver);
    while (slots_[i] != 0 && entries_[slots_[i] - 1] != receiver)
        i = (i + 1) & mask;
    return i;
}

LValueTxList::~LValueTxList()
{
    DisconnectAll();
}

bool LValueTxList::Connect(LMsgReceiverInterface* receiver, int32_t)
{
    return Join(receiver) != Joining::kRefused;
}

LValueTxList::Joining LValueTxList::Join(LMsgReceiverInterface* receiver)
{
    if (!receiver)
        return Joining::kRefused;
    // Only members stand in entries_. Asked first: it needs no room.
    if (lastJoined_ < entries_.size() && entries_[lastJoined_] == receiver)
        return Joining::kMember;
    // Room next, so that a list that cannot grow stays as it was.
    try {
        if (entries_.size() == entries_.capacity())
            entries_.reserve(entries_.empty() ? kFirstRoom : 2 * entries_.size());
    } catch (const std::bad_alloc&) {
        return Joining::kRefused;
    }
    if (2 * (entries_.size() + 1) > slots_.size() && !Grow())
        return Joining::kRefused;
    Slot& slot = slots_[SlotOf(receiver)];
    if (slot != 0) {
        lastJoined_ = slot - 1;
        return Joining::kMember;
    }
    lastJoined_ = entries_.size();
    slot = static_cast<Slot>(entries_.size() + 1);
    entries_.push_back(receiver);
    ++members_;
    if (receiver->SourceConnected(this))
        return Joining::kJoined;
    Disconnect(receiver);
    return Joining::kRefused;
}

// A receiver let go by DisconnectAll already is found no more: its entry is null.
bool LValueTxList::Disconnect(LMsgReceiverInterface* receiver)
{
    // A null receiver would match those entries.
    if (!receiver || slots_.empty())
        return false;
    const size_t slot = SlotOf(receiver);
    if (slots_[slot] == 0)
        return false;
    LMsgReceiverInterface*& entry = entries_[slots_[slot] - 1];
    RemoveSlot(slot);
    entry = nullptr;
    --members_;
    receiver->SourceDisconnected(this);
    return true;
}

bool LValueTxList::Dispatch(LMsg& msg)
{
    // By position: a receiver may join or leave while it is called.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (LMsgReceiverInterface* receiver = entries_[i]) {
            receiver->Receive(msg);
            if (msg.IsDone())
                break;
        }
    }
    return true;
}

bool LValueTxList::Contains(LMsgReceiverInterface* receiver) const noexcept
{
    return receiver && !slots_.empty() && slots_[SlotOf(receiver)] != 0;
}

// The table is rebuilt from the entries: every member has a slot, and the entries let go by
// DisconnectAll lose theirs.
bool LValueTxList::Grow()
{
    const size_t needed = 2 * (entries_.size() + 1);
    if (entries_.size() >= kMostEntries)
        return false;
    size_t size = slots_.empty() ? kFirstSlots : 2 * slots_.size();
    while (size < needed)
        size *= 2;
    try {
        std::vector<Slot> larger(size);
        slots_.swap(larger);
    } catch (const std::bad_alloc&) {
        return false;
    }
    homeShift_ = AddressHomeShift(size);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i])
            slots_[SlotOf(entries_[i])] = static_cast<Slot>(i + 1);
    }
    return true;
}

// A slot whose entry was let go by DisconnectAll matches no search: where it stands matters to
// nobody.
void LValueTxList::RemoveSlot(size_t hole) noexcept
{
    RemoveShiftingBack(
        slots_, hole, [](Slot slot) { return slot != 0; },
        [this](Slot slot) { return Home(entries_[slot - 1]); });
}

// The slots are forgotten all at once at the end, not one look-up a member.
void LValueTxList::DisconnectAll()
{
    while (members_ > 0) {
        for (size_t i = entries_.size(); i-- > 0 && members_ > 0;) {
            if (LMsgReceiverInterface* receiver = std::exchange(entries_[i], nullptr)) {
                --members_;
                receiver->SourceDisconnected(this);
            }
        }
    }
    if (!entries_.empty())
        std::fill(slots_.begin(), slots_.end(), Slot{0});
    entries_.clear();
    told_ = 0;
}
