#pragma once
// What the sound system says on standard error: SDL's log goes through here from the first device
// opened on (SDL's drivers write to it; the disk driver says at each open, at the highest
// priority, which file it writes to). A device that keeps failing is tried again and again, after
// pauses that start over at each open of a show, and each try would say the same once more: a
// line is said once, and said again only after a device has answered since (has played on
// without failing for a while).
//
// Threads: any thread, also a feeder's or SDL's own; the lines said are kept under a lock of the
// log's own, which nothing else is held under.

#include <string_view>

// Says line on standard error, with a line end, unless it was said since a device last answered.
void SaySoundLine(std::string_view line);

// A device has answered: every line may be said once more. Takes no lock and frees nothing while
// no line was said since the last answer, as in a feeder's every pass.
void NoteSoundDeviceAnswered();
