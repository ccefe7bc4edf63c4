/*
 * Keeps a single LBeamvistaPars in step with the preview parameter handlers. Get creates the
 * instance lazily and binds it on first use. Binding registers the parameters, attaches to their
 * registry node and reads the record. Each completed change then reaches OnDone through the
 * decoder, and the record is read again.
 */
#include "params/current_kwp_pars.h"

#include "params/beamvista_parameter_key.h"
#include "params/beamvista_parameter_objects.h"
#include "params/beamvista_registration.h"

LCurrentKWPPars& LCurrentKWPPars::Instance()
{
    // The handlers exist before it, so they are still there while it goes.
    BeamvistaParameterObject(0);
    static LCurrentKWPPars instance;
    return instance;
}

const LBeamvistaPars& LCurrentKWPPars::Get()
{
    LCurrentKWPPars& current = Instance();
    // Only the first Get binds; later calls return the same record.
    if (!current.bound_)
        current.Bind();
    return current.pars_;
}

void LCurrentKWPPars::Bind()
{
    RegisterBeamvistaParameters();
    // Attaching comes before the first read, so a change completed after the read still triggers a
    // refresh.
    registryRef_.Attach(static_cast<LMsgReceiverMS*>(this), BeamvistaParameterKey(""), nullptr);
    bound_ = true;
    pars_.ReadFromParameters();
}

bool LCurrentKWPPars::Receive(LMsg& msg)
{
    return LValueNotifyMsgDecoder::Receive(msg);
}

void LCurrentKWPPars::OnDone(LValueNotifyMsg& msg)
{
    OnParameterChangeDone(msg);
}

void LCurrentKWPPars::OnParameterChangeDone(LValueNotifyMsg& msg)
{
    pars_.ReadFromParameters();
}
