/*
 * LBeamvista ties playback to its show host and feeds its status reporter from the playback state
 * under the current title. Teardown silences the host first, then closes shows, then the window.
 */
#include "preview/l_beamvista.h"

#include "messaging/value_notify_msg.h"
#include "params/beamvista_parameter_key.h"
#include "params/beamvista_registration.h"

LBeamvista::LBeamvista(bool dspSelectionEnabled, LBeamvistaSound sound)
    : dspSelectionEnabled_(dspSelectionEnabled),
      playback_(showHost_, std::move(sound.opener), std::move(sound.decoders), sound.feeder),
      status_([this] { return playback_.StatusState(title_); })
{
    for (LLaserPreviewBitmap& picture : pictures_)
        picture.Clear();
    // Starts with an empty show list, keeping the pictures just cleared.
    CloseAll(false);
}

LBeamvista::~LBeamvista()
{
    // A host being torn down hears nothing more.
    status_.SetCallback(nullptr, false, false);
    status_.SetBar(nullptr);
    playbackBar_.reset();
    CloseAll(false);
    // The window goes first: its teardown still reads the members below.
    CloseWindow(true);
    window_.reset();
}

void LBeamvista::BindParameters()
{
    // Registration and the attach happen once; later calls do nothing.
    if (parametersBound_)
        return;
    RegisterBeamvistaParameters();
    parameterRef_.Attach(static_cast<LMsgReceiverMS*>(this), BeamvistaParameterKey(""), nullptr);
    parametersBound_ = true;
    livePars_.ReadFromParameters();
    // Channel defaults follow the parameters that were just read.
    ResetChannelDefaults();
}

bool LBeamvista::Receive(LMsg& msg)
{
    return LValueNotifyMsgDecoder::Receive(msg);
}
