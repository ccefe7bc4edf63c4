// Moving a record between the plain fields and the global parameter handlers.
#include "params/beamvista_pars.h"

#include "messaging/value_modify_msg_tx.h"
#include "params/beamvista_param_table.h"
#include "params/beamvista_parameter_objects.h"

namespace {

constexpr uint32_t kRecordWriteFlags = LValueMsg::kFlagsRecordWrite;

void ReadFrom(LBeamvistaPars& pars, LValue& (*valueOf)(LValueHandler&))
{
    const auto table = BeamvistaParamTable();
    const auto handlers = BeamvistaParameterObjects();
    for (int32_t row = 0; row < kBeamvistaParamCount; ++row) {
        const BeamvistaParamDef& def = table[row];
        const LValue& value = valueOf(*handlers[row]);
        switch (def.storage) {
        case BeamvistaStorage::Byte:
            pars.*def.field.byteField = value.GetInt(LValueModifyMsg::kItemValue) != 0 ? 1 : 0;
            break;
        case BeamvistaStorage::Int32:
            pars.*def.field.intField = value.GetInt(LValueModifyMsg::kItemValue);
            break;
        case BeamvistaStorage::Float:
            pars.*def.field.floatField = NarrowToFloat(value.GetDouble(LValueModifyMsg::kItemValue));
            break;
        case BeamvistaStorage::Text:
            pars.*def.field.textField = value.GetString(LValueModifyMsg::kItemValue);
            break;
        }
    }
}

LValue& OwnerValue(LValueHandler& handler)
{
    return *handler.GetOwnerValue();
}
LValue& CurrentValue(LValueHandler& handler)
{
    return *handler.GetCurrentValue();
}

int32_t ModifyType(BeamvistaStorage storage)
{
    switch (storage) {
    case BeamvistaStorage::Float:
        return LValueModifyMsg::kTypeDouble;
    case BeamvistaStorage::Text:
        return LValueModifyMsg::kTypeString;
    case BeamvistaStorage::Byte:
    case BeamvistaStorage::Int32:
        break;
    }
    return LValueModifyMsg::kTypeInt;
}

// Sends one field to its handler as the given item, straight to its Receive as a direct encoder
// would, but without handing a copy of the result back: the quiet flag clamps what is out of
// range and no send may stop the others, so nobody looks at it.
void SendField(const LBeamvistaPars& pars, const BeamvistaParamDef& def, LValueHandler& handler, int32_t item)
{
    LValueModifyMsg msg(kRecordWriteFlags, ModifyType(def.storage), item);
    switch (def.storage) {
    case BeamvistaStorage::Byte:
        msg.SetPayloadInt(pars.*def.field.byteField != 0 ? 1 : 0);
        break;
    case BeamvistaStorage::Int32:
        msg.SetPayloadInt(pars.*def.field.intField);
        break;
    case BeamvistaStorage::Float:
        msg.SetPayloadDouble(pars.*def.field.floatField);
        break;
    case BeamvistaStorage::Text:
        msg.stringA = pars.*def.field.textField;
        break;
    }
    handler.AsReceiver()->Receive(msg);
}

} // namespace

void LBeamvistaPars::ReadFromParameters()
{
    ReadFrom(*this, OwnerValue);
}

void LBeamvistaPars::ReadNewFromParameters()
{
    ReadFrom(*this, CurrentValue);
}

void LBeamvistaPars::ApplyToParameters(uint32_t mask) const
{
    const LValueModifyMsgTx group(kRecordWriteFlags);
    const auto table = BeamvistaParamTable();
    const auto handlers = BeamvistaParameterObjects();
    // The rows of a block stand together: the mask is asked again only where the block changes.
    BeamvistaBlock block = table[0].block;
    bool selected = SelectsBlock(mask, block);
    for (int32_t row = 0; row < kBeamvistaParamCount; ++row) {
        if (table[row].block != block) {
            block = table[row].block;
            selected = SelectsBlock(mask, block);
        }
        if (selected)
            SendField(*this, table[row], *handlers[row], LValueModifyMsg::kItemValue);
    }
}

void LBeamvistaPars::MakeDefault() const
{
    if (this != &BeamvistaDefaultPars())
        BeamvistaDefaultPars() = *this;
    const LValueModifyMsgTx group(kRecordWriteFlags);
    const auto table = BeamvistaParamTable();
    const auto handlers = BeamvistaParameterObjects();
    for (int32_t row = 0; row < kBeamvistaParamCount; ++row)
        SendField(*this, table[row], *handlers[row], LValueModifyMsg::kItemDefault);
}
