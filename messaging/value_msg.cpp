/*
 * Records warnings and errors into a value message by its precedence rules, and turns a text into
 * an error.
 */
#include "messaging/value_msg.h"

void LValueMsg::RecordResult(const CError& result, int32_t errorPos)
{
    if (IsDone())
        return;
    const bool failed = result.Failed();
    // With a warning stored, an incoming error replaces it but another warning does not; a stored
    // error always stays.
    const bool recordable =
        result_.State() == CError::kStateOk || (result_.State() == CError::kStateWarning && failed);
    if (recordable) {
        result_ = result;
        errorPos_ = errorPos;
    }
    if (failed)
        SetDone();
}

void LValueMsg::SetError(const XAString& text, int32_t errorPos)
{
    SetResult(MakeCErrorFromText(text, 0), errorPos);
}
