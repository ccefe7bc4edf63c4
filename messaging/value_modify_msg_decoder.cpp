/*
 * Default bodies for the modify decoder: Dispatch sends each message type to one virtual
 * operation, and every operation, Query included, does nothing until a subclass overrides it.
 */
#include "messaging/value_modify_msg_decoder.h"

#include "messaging/value_modify_msg.h"

void LValueModifyMsgDecoder::Query(LValueModifyMsg&)
{
}

bool LValueModifyMsgDecoder::Dispatch(LValueModifyMsg& msg)
{
    // Returns true once a type from 1 to 8 is handed on, even though the default operation changes
    // nothing; a query passed here directly, or a type above 8, falls to default and answers
    // false.
    switch (msg.type) {
    case LValueModifyMsg::kTypeBool:
        SetBool(msg);
        return true;
    case LValueModifyMsg::kTypeInt:
        SetInt(msg);
        return true;
    case LValueModifyMsg::kTypeDouble:
        SetDouble(msg);
        return true;
    case LValueModifyMsg::kTypeString:
        SetString(msg);
        return true;
    case LValueModifyMsg::kTypeFromRange:
        SetFromRange(msg);
        return true;
    case LValueModifyMsg::kTypeStepBy:
        StepBy(msg);
        return true;
    case LValueModifyMsg::kTypeStepUp:
        StepUp(msg);
        return true;
    case LValueModifyMsg::kTypeReset:
        Reset(msg);
        return true;
    default:
        return false;
    }
}

void LValueModifyMsgDecoder::SetBool(LValueModifyMsg&)
{
}
void LValueModifyMsgDecoder::SetInt(LValueModifyMsg&)
{
}
void LValueModifyMsgDecoder::SetDouble(LValueModifyMsg&)
{
}
void LValueModifyMsgDecoder::SetString(LValueModifyMsg&)
{
}
void LValueModifyMsgDecoder::SetFromRange(LValueModifyMsg&)
{
}
void LValueModifyMsgDecoder::StepBy(LValueModifyMsg&)
{
}
void LValueModifyMsgDecoder::StepUp(LValueModifyMsg&)
{
}
void LValueModifyMsgDecoder::Reset(LValueModifyMsg&)
{
}
