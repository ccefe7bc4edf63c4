#pragma once
// LValueContextMsgDecoder: takes context messages of exactly that class and hands each kind to
// one operation (a value handler implements them). The kind operations do nothing here.

#include "messaging/msg.h"
#include "messaging/value_context_msg.h"

class LValueContextMsgDecoder
{
  public:
    virtual ~LValueContextMsgDecoder() = default;

    // False for any other class; otherwise what OnContext answers. In line, so that a receiver
    // that calls it from its own Receive (a value handler) saves the call.
    virtual bool Receive(LMsg& msg)
    {
        LValueContextMsg* context = ExactMsgCast<LValueContextMsg>(msg);
        return context ? OnContext(*context) : false;
    }
    // Kinds 0 to 4 go to their operation (true); any other kind answers false.
    virtual bool OnContext(LValueContextMsg& msg);

    virtual void OnChanged(LValueContextMsg& msg);
    virtual void OnCommit(LValueContextMsg& msg);
    virtual void OnRollBack(LValueContextMsg& msg);
    virtual void OnRollBackDone(LValueContextMsg& msg);
    virtual void OnCommitDone(LValueContextMsg& msg);
};
