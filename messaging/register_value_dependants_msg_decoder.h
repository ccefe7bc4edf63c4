#pragma once
// LRegisterValueDependantsMsgDecoder: takes register-dependants messages of exactly that class
// (a registry node implements OnRegister).

#include "messaging/msg.h"
#include "messaging/register_value_dependants_msg.h"

class LRegisterValueDependantsMsgDecoder
{
  public:
    virtual ~LRegisterValueDependantsMsgDecoder() = default;

    // Calls OnRegister and answers true; false for any other class. In line, so that a receiver
    // that calls it from its own Receive (a registry node) saves the call.
    virtual bool Receive(LMsg& msg)
    {
        LRegisterValueDependantsMsg* registration = ExactMsgCast<LRegisterValueDependantsMsg>(msg);
        if (!registration)
            return false;
        OnRegister(*registration);
        return true;
    }
    virtual void OnRegister(LRegisterValueDependantsMsg& msg) = 0;
};
