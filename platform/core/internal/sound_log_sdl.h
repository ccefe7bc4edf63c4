#pragma once
// SDL's log through the sound log (platform/core/sound_log.h).

// Sends SDL's log to SaySoundLine, once per process; later calls change nothing. Called before
// any device opens, so that SDL says nothing past it.
void RouteSdlLogToSoundLog();
