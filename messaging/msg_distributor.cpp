/*
 * Keeps the receiver entries sorted by priority, highest first, then by connection number, and
 * keeps every send in progress pointing at the right entry as the list changes. Connect,
 * Disconnect and DisconnectAll change the list only through InsertEntry and RemoveEntry, which
 * shift the cursors on the sends_ stack and keep places_ in step. A receiver is told of a change
 * only after the list holds it.
 */
#include "messaging/msg_distributor.h"

#include "messaging/msg.h"
#include "messaging/msg_receiver.h"

#include <algorithm>

LMsgDistributor::~LMsgDistributor()
{
    // This also detaches every send in progress, so a Dispatch under way breaks out of its loop
    // and leaves sends_ alone.
    LMsgDistributor::DisconnectAll();
}

bool LMsgDistributor::Connect(LMsgReceiverInterface* receiver, int32_t priority)
{
    if (!receiver)
        return false;
    const int32_t found = IndexOf(receiver);
    if (found >= 0) {
        if (receivers_[found].priority == priority)
            return true;
        // A new priority means a full disconnection, a fresh connection number and a place behind
        // every receiver of that priority.
        Disconnect(receiver);
    }
    if (!InsertEntry(InsertionIndex(priority), Entry{receiver, priority, ++connections_}))
        return false;
    // The receiver is asked only once its entry stands in the list; on refusal, Disconnect takes
    // it out and tells it.
    if (receiver->SourceConnected(this))
        return true;
    Disconnect(receiver);
    return false;
}

bool LMsgDistributor::Disconnect(LMsgReceiverInterface* receiver)
{
    const int32_t index = IndexOf(receiver);
    if (index < 0)
        return false;
    RemoveEntry(index);
    receiver->SourceDisconnected(this);
    return true;
}

void LMsgDistributor::DisconnectAll()
{
    while (!receivers_.empty()) {
        const int32_t last = static_cast<int32_t>(receivers_.size()) - 1;
        LMsgReceiverInterface* receiver = receivers_[last].receiver;
        // Taking the last entry moves no other one; the receiver is told only after its entry is
        // gone.
        RemoveEntry(last);
        receiver->SourceDisconnected(this);
    }
    for (SendCursor* cursor = sends_; cursor; cursor = cursor->outer)
        cursor->attached = false;
    sends_ = nullptr;
}

LMsgReceiverInterface* LMsgDistributor::FirstReceiver() const noexcept
{
    return receivers_.empty() ? nullptr : receivers_.front().receiver;
}

bool LMsgDistributor::IsConnected(LMsgReceiverInterface* receiver) const noexcept
{
    return IndexOf(receiver) >= 0;
}

int32_t LMsgDistributor::IndexOf(LMsgReceiverInterface* receiver) const noexcept
{
    if (places_.IsEmpty()) {
        for (int32_t i = static_cast<int32_t>(receivers_.size()); i-- > 0;) {
            if (receivers_[i].receiver == receiver)
                return i;
        }
        return -1;
    }
    const Place* found = places_.Find(receiver);
    if (!found)
        return -1;
    // Lists that are emptied from the front or filled at the back are asked for their ends.
    if (receivers_.front().receiver == receiver)
        return 0;
    if (receivers_.back().receiver == receiver)
        return static_cast<int32_t>(receivers_.size()) - 1;
    const Place place = *found;
    // This uses the same key as the list's order, and connection numbers are unique, so the bound
    // is the receiver's entry. Example: entries (5,#1) (0,#2) (0,#4) and place (0,#4): the first
    // two sort before it, giving index 2.
    const auto at =
        std::lower_bound(receivers_.begin(), receivers_.end(), place, [](const Entry& e, const Place& p) {
            return e.priority > p.priority || (e.priority == p.priority && e.connection < p.connection);
        });
    return at != receivers_.end() && at->receiver == receiver ? static_cast<int32_t>(at - receivers_.begin())
                                                              : -1;
}

// The first entry whose priority is lower: entries of higher or equal priority come first.
int32_t LMsgDistributor::InsertionIndex(int32_t priority) const noexcept
{
    // Example of the search: priorities 5, 5, 0 and a new 3 give the first entry below 3, which is
    // index 2.
    if (receivers_.empty() || receivers_.back().priority >= priority)
        return static_cast<int32_t>(receivers_.size());
    const auto at = std::partition_point(receivers_.begin(), receivers_.end(),
                                         [priority](const Entry& e) { return e.priority >= priority; });
    return static_cast<int32_t>(at - receivers_.begin());
}

bool LMsgDistributor::InsertEntry(int32_t index, const Entry& entry)
{
    if (!receivers_.Insert(static_cast<size_t>(index), entry))
        return false;
    if (!places_.IsEmpty() || receivers_.size() > kSearchedEntries)
        IndexReceiver(entry);
    for (SendCursor* cursor = sends_; cursor; cursor = cursor->outer) {
        // A cursor at or past the insertion point moves with its entry, so that send skips the new
        // one; one inserted further behind is called. Example: next 1 and an insertion at 1 make
        // next 2.
        if (cursor->next >= index)
            ++cursor->next;
    }
    return true;
}

// Without room for the index the list is searched, as a short one is.
void LMsgDistributor::IndexReceiver(const Entry& entry)
{
    if (!places_.IsEmpty()) {
        places_.Set(entry.receiver, Place{entry.priority, entry.connection});
        return;
    }
    for (const Entry& e : receivers_) {
        if (!places_.Set(e.receiver, Place{e.priority, e.connection}))
            return;
    }
}

void LMsgDistributor::RemoveEntry(int32_t index)
{
    places_.Remove(receivers_[static_cast<size_t>(index)].receiver);
    receivers_.Erase(static_cast<size_t>(index));
    // The index is kept as the list shrinks and dropped once the list is empty.
    if (receivers_.empty())
        places_.Clear();
    for (SendCursor* cursor = sends_; cursor; cursor = cursor->outer) {
        // Only cursors past the removed entry move back. Example: next 2 and entry 0 removed give
        // next 1, the same receiver.
        if (cursor->next > index)
            --cursor->next;
    }
}
