/*
 * OnContext sends each of the five context kinds to its own operation and answers true; any other
 * kind answers false. The operations are empty here, so a class reacts only to the kinds it
 * overrides.
 */
#include "messaging/value_context_msg_decoder.h"

#include "messaging/value_context_msg.h"

bool LValueContextMsgDecoder::OnContext(LValueContextMsg& msg)
{
    switch (msg.kind) {
    case LValueContextMsg::kChanged:
        OnChanged(msg);
        return true;
    case LValueContextMsg::kCommit:
        OnCommit(msg);
        return true;
    case LValueContextMsg::kRollBack:
        OnRollBack(msg);
        return true;
    case LValueContextMsg::kRollBackDone:
        OnRollBackDone(msg);
        return true;
    case LValueContextMsg::kCommitDone:
        OnCommitDone(msg);
        return true;
    // A kind above kLast or below zero is not taken.
    default:
        return false;
    }
}

void LValueContextMsgDecoder::OnChanged(LValueContextMsg&)
{
}
void LValueContextMsgDecoder::OnCommit(LValueContextMsg&)
{
}
void LValueContextMsgDecoder::OnRollBack(LValueContextMsg&)
{
}
void LValueContextMsgDecoder::OnRollBackDone(LValueContextMsg&)
{
}
void LValueContextMsgDecoder::OnCommitDone(LValueContextMsg&)
{
}
