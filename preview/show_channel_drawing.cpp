#include "preview/show_channel_drawing.h"

#include "preview/laser_frame_renderer.h"
#include "show/channel_frame_cache.h"
#include "show/frame.h"
#include "show/laser_preview_stream.h"

#include <algorithm>

void ShowChannelDrawing::Draw(LLaserPreviewStream& stream, int64_t time, LChannelFrameCache& frames,
                              LaserFrameRenderer& renderer)
{
    NoteScene(renderer);
    // Every channel's frame first: the first render asked for then renders them all at once.
    std::array<const LFrame*, ShowFile::kStreamChannels> shown{};
    channelCount_ = std::min(stream.StreamChannelCount(), ShowFile::kStreamChannels);
    for (int32_t channel = 0; channel < channelCount_; ++channel)
        shown[channel] = frames.Frame(stream, channel, time);
    for (int32_t channel = 0; channel < channelCount_; ++channel) {
        Channel& kept = channels_[channel];
        kept.shown = shown[channel] != nullptr;
        if (!kept.shown)
            continue;
        const int32_t server = stream.ChannelServer(channel);
        const LChanOutParsTable* table = stream.OutputParameters(server);
        const uint64_t frameSerial = frames.FrameSerial(channel);
        const uint64_t tableGeneration = TableGeneration(server, table);
        if (kept.frameSerial == frameSerial && kept.sceneGeneration == sceneGeneration_ &&
            kept.tableGeneration == tableGeneration) {
            renderer.RedrawnLaserFrames(kept.scanners, kept.frameDuration);
            continue;
        }
        const FramePointSource points = [&](const LFrameRenderSettings& settings, LFrameStats& stats) {
            return frames.Points(channel, settings, &stats);
        };
        kept.batches.Clear();
        kept.frameDuration = renderer.DrawLaserFrames(*shown[channel], points, table, kept.batches, kept.scanners);
        kept.frameSerial = frameSerial;
        kept.sceneGeneration = sceneGeneration_;
        kept.tableGeneration = tableGeneration;
        ++channelsDrawn_;
    }
}

std::span<const RenderBatch> ShowChannelDrawing::Batches(int32_t channel) const
{
    if (channel < 0 || channel >= channelCount_ || !channels_[channel].shown)
        return {};
    return channels_[channel].batches.Batches();
}

void ShowChannelDrawing::Drop()
{
    for (Channel& channel : channels_) {
        channel.shown = false;
        channel.frameSerial = 0;
        channel.batches.Clear();
    }
    channelCount_ = 0;
}

void ShowChannelDrawing::NoteScene(const LaserFrameRenderer& renderer)
{
    if (renderer.View() == viewSeen_ && renderer.Pars().IsIdentical(parsSeen_))
        return;
    parsSeen_ = renderer.Pars();
    viewSeen_ = renderer.View();
    ++sceneGeneration_;
}

uint64_t ShowChannelDrawing::TableGeneration(int32_t server, const LChanOutParsTable* table)
{
    if (server < 0 || server >= ShowFile::kServers)
        return 0;
    ServerTable& kept = tables_[server];
    const bool same = kept.generation != 0 && (table == nullptr ? !kept.hasTable
                                                                : kept.hasTable && table->SameAs(kept.copy));
    if (!same) {
        kept.hasTable = table != nullptr;
        if (table)
            kept.copy = *table;
        kept.generation = nextTableGeneration_++;
    }
    return kept.generation;
}
