#include "platform/core/sound_log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A log that says a different line at each try would otherwise be kept whole: past this many
// lines the log starts over, and says them again.
constexpr size_t kMostLinesKept = 64;

struct SaidLines
{
    std::mutex lock;
    std::vector<std::string> lines;
    std::atomic<bool> any{false};
};

// Never destroyed: a feeder thread left behind on a device that hangs may still say a line after
// the program's statics have gone.
SaidLines& Said()
{
    static SaidLines* said = new SaidLines;
    return *said;
}

} // namespace

void SaySoundLine(std::string_view line)
{
    SaidLines& said = Said();
    {
        const std::lock_guard guard(said.lock);
        if (std::find(said.lines.begin(), said.lines.end(), line) != said.lines.end())
            return;
        if (said.lines.size() == kMostLinesKept)
            said.lines.clear();
        said.lines.emplace_back(line);
        said.any.store(true);
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void NoteSoundDeviceAnswered()
{
    SaidLines& said = Said();
    if (!said.any.load())
        return;
    const std::lock_guard guard(said.lock);
    said.lines.clear();
    said.any.store(false);
}
