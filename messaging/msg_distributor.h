#pragma once
// LMsgDistributor: a source with any number of receivers, called in order of priority (highest
// first; equal priorities in the order they connected) on the sender's thread.
//
// A receiver may connect, disconnect, send or disconnect everything while it is being called.
// Each Dispatch walks the live receiver list with a cursor that lives in its frame; every change
// of the list moves the cursors of all sends in progress so that each continues with the
// receiver it would have called next, never calls a removed receiver, and calls a new one only
// when it was inserted behind that point. Sends allocate nothing.

#include "messaging/internal/receiver_places.h"
#include "messaging/internal/small_array.h"
#include "messaging/msg.h"
#include "messaging/msg_receiver.h"
#include "messaging/msg_source.h"

#include <cstddef>
#include <cstdint>

class LMsgDistributor : public LMsgSourceInterface
{
  public:
    LMsgDistributor() = default;
    // Disconnects every receiver; a send in progress stops after the receiver it is calling.
    ~LMsgDistributor() override;

    // Inserts the receiver behind every receiver of higher or equal priority and asks for its
    // consent. Connected already with the same priority: true, nothing else; with another one: it
    // is disconnected and connected again. False when the list cannot grow or the receiver
    // refuses (it is then disconnected again).
    bool Connect(LMsgReceiverInterface* receiver, int32_t priority) override;
    // Takes the receiver out and tells it; false when it was not connected.
    bool Disconnect(LMsgReceiverInterface* receiver) override;
    // Calls the receivers in order until the list ends, the message is done or the distributor
    // disconnects all its receivers. The receivers' answers are not combined: true.
    bool Dispatch(LMsg& msg) override;

    // Disconnects every receiver, last first, then stops every send in progress after the
    // receiver it is calling.
    virtual void DisconnectAll();

    // The receiver of the first entry; null when there is none.
    LMsgReceiverInterface* FirstReceiver() const noexcept;
    bool IsConnected(LMsgReceiverInterface* receiver) const noexcept;

  protected:
    // For a class that is also an encoder: its encoder's Send goes here, so the message reaches
    // every receiver with the class recorded as sender.
    bool SendThroughSender(LMsg& msg) { return SendAsSource(msg); }

  private:
    // Entries stand in order of priority, highest first, then of their connection number.
    struct Entry
    {
        LMsgReceiverInterface* receiver;
        int32_t priority;
        uint64_t connection;
    };
    using Place = LMsgReceiverPlaces::Place;
    // One Dispatch in progress. The sends of one distributor nest on the call stack, so the
    // attached cursors form a stack: each links to the send it was started within.
    struct SendCursor
    {
        SendCursor* outer;
        // Index of the entry this send calls next; at or past the end when it has none left.
        // Every insertion and removal keeps it there once it is past the end.
        int32_t next;
        // Cleared when the distributor disconnects everything or dies: the send must stop at
        // once and not touch the distributor again.
        bool attached;
    };

    // Lists up to this long are searched; longer ones keep an index of their receivers.
    static constexpr size_t kSearchedEntries = 8;

    // Index of the receiver's entry, -1 when absent: searched from the last backwards in a short
    // list, else found by its place.
    int32_t IndexOf(LMsgReceiverInterface* receiver) const noexcept;
    void IndexReceiver(const Entry& entry);
    // Index of the first entry with a priority lower than the given one; the end when none.
    int32_t InsertionIndex(int32_t priority) const noexcept;
    bool InsertEntry(int32_t index, const Entry& entry);
    void RemoveEntry(int32_t index);

    // Walked by index on every send: an array, whose entries a send reaches without the
    // arithmetic of a segmented list. (Value transactions, which empty their lists from the
    // front, keep their receivers in lists of their own.) The first entry stands in the
    // distributor itself: a value handler and its registry node have one receiver each, and
    // every change sends through both.
    LSmallArray<Entry, 1> receivers_;
    // The innermost send in progress; each links to the one it runs within. Beside the receivers,
    // which every send reads with it: the fields a send leaves alone come behind.
    SendCursor* sends_ = nullptr;
    uint64_t connections_ = 0;
    // Where each receiver stands, while the list is longer than kSearchedEntries.
    LMsgReceiverPlaces places_;
};

// In line, so that each class that sends through its distributor part (a registry node, a value
// handler) has a call of its receivers of its own, whose target stays the same from one send to
// the next.
inline bool LMsgDistributor::Dispatch(LMsg& msg)
{
    SendCursor cursor{sends_, 0, true};
    sends_ = &cursor;
    struct Unlink
    {
        LMsgDistributor& distributor;
        SendCursor& cursor;
        ~Unlink()
        {
            if (cursor.attached)
                distributor.sends_ = cursor.outer;
        }
    } unlink{*this, cursor};

    while (cursor.next < static_cast<int32_t>(receivers_.size())) {
        LMsgReceiverInterface* receiver = receivers_[cursor.next].receiver;
        ++cursor.next;
        receiver->Receive(msg);
        if (!cursor.attached || msg.IsDone())
            break;
    }
    return true;
}
