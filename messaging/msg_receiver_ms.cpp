/*
 * Tracks the sources connected to a receiver of many sources: the sources report their connects
 * and disconnects here, and the destructor makes each remaining source disconnect, last first.
 */
#include "messaging/msg_receiver_ms.h"

#include "messaging/msg_source.h"

#include <new>

LMsgReceiverMS::~LMsgReceiverMS()
{
    // The count is read again each round, because Disconnect normally calls SourceDisconnected
    // back, and that shrinks the list itself.
    while (int32_t count = SourceCount()) {
        LMsgSourceInterface* source = sources_[count - 1];
        source->Disconnect(this);
        // A source that did not tell us it let go is forgotten all the same.
        if (SourceCount() == count && sources_[count - 1] == source)
            RemoveSourceAt(count - 1);
    }
}

bool LMsgReceiverMS::SourceConnected(LMsgSourceInterface* source)
{
    if (IndexOf(source) >= 0)
        return true;
    try {
        sources_.push_back(source);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void LMsgReceiverMS::SourceDisconnected(LMsgSourceInterface* source)
{
    const int32_t index = IndexOf(source);
    if (index >= 0)
        RemoveSourceAt(index);
}
