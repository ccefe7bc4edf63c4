// The shows the tick and vertex benchmarks play: 32 stream channels (4 servers of 8), a new frame
// every 10 ms for 200 ms, typical (300 points) or full frames, raw (streamable) or coded; made
// once per run by the show generator, in a folder removed at the end. And the preview's view
// they draw with: 1280 x 720.
#pragma once

#include "foundation/files/test_support/temp_folder.h"
#include "preview/channel_geometry.h"
#include "tools/show_generator.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace tick_show {
constexpr int32_t kServers = 4;
constexpr int32_t kChannelsPerServer = 8;
constexpr int32_t kChannels = kServers * kChannelsPerServer;
constexpr int32_t kTicksPerSecond = 100;
constexpr int64_t kTickUs = 1000000 / kTicksPerSecond;
// A new record every tick period; played at a quarter of its speed, frames change at 25 a second.
constexpr double kFramesPerSecond = 100.0;
constexpr int64_t kFrameUs = kTickUs;
constexpr int64_t kDurationUs = 200000;
constexpr int32_t kTypicalPoints = 300;
constexpr int32_t kFullPoints = 12000; // fills a frame to its last word

constexpr SceneView kPreviewView{1.0f, 720.0f / 1280.0f, 1.0f / 640.0f};
} // namespace tick_show

// The show's path; empty when it could not be made.
inline const std::string& TickShow(bool full, bool coded)
{
    using namespace tick_show;
    static const TempFolder folder("zylbench");
    static std::map<std::pair<bool, bool>, std::string> shows;
    std::string& path = shows[{full, coded}];
    if (!path.empty())
        return path;
    path = folder.File(std::string(full ? "full" : "typical") + (coded ? "_coded.zyl" : "_raw.zyl"));
    ShowGeneratorOptions options;
    options.servers = kServers;
    options.channelsPerServer = kChannelsPerServer;
    options.durationUs = kDurationUs;
    options.framesPerSecond = kFramesPerSecond;
    options.pointsPerFrame = full ? kFullPoints : kTypicalPoints;
    options.blankingPeriodS = 0;
    options.userData = false;
    options.form = coded ? ShowForm::kCoded : ShowForm::kStreamable;
    if (GenerateShow(path.c_str(), options).Failed())
        path.clear();
    return path;
}
