/*
 * Picks the system that devices open on: a replacement set from the GUI thread if there is one,
 * else SDL's. SDL's log is routed to the sound log before every open, whichever system opens.
 */
#include "platform/core/sound_device.h"

#include "platform/core/gui_thread.h"
#include "platform/core/internal/sound_log_sdl.h"

#include <atomic>

namespace {

constinit std::atomic<SoundSystem*> replacement{nullptr};

} // namespace

SoundSystem& CurrentSoundSystem()
{
    SoundSystem* system = replacement.load(std::memory_order_acquire);
    return system != nullptr ? *system : SdlSoundSystem();
}

SoundSystem* SetSoundSystem(SoundSystem* system)
{
    ZYL_GUI_THREAD_ONLY("SetSoundSystem");
    // Answers the system it replaces, null while SDL's was in use, so a caller can put it back.
    return replacement.exchange(system, std::memory_order_acq_rel);
}

std::unique_ptr<SoundDevice> OpenSoundDeviceOf(SoundSystem& system, const char* name, std::string& why)
{
    // Whatever system opens it, a device's driver may write to SDL's log (the fake's do as well).
    RouteSdlLogToSoundLog();
    std::unique_ptr<SoundDevice> device = system.OpenDevice(name);
    if (device == nullptr) {
        why = system.LastError();
    }
    return device;
}

std::unique_ptr<SoundDevice> OpenSoundDevice(const char* name, std::string& why)
{
    return OpenSoundDeviceOf(CurrentSoundSystem(), name, why);
}
