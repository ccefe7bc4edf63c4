/*
 * Draws every stream channel's frame at one show time into render batches that are kept between
 * ticks. A channel is redrawn only when its frame serial, the scene generation or its server's
 * table generation changed. Draw fetches all frames from the cache first. Each shown channel then
 * either hands its kept scanners and duration back to the renderer, or is drawn anew: right there,
 * or, with a pool that has threads, gathered for DrawOnWorkers. NoteScene and TableGeneration turn
 * the renderer's parameters and view, and each server's output table, into counters that each
 * channel compares.
 */
#include "preview/show_channel_drawing.h"

#include "foundation/tasks/worker_pool.h"
#include "preview/laser_frame_renderer.h"
#include "show/channel_frame_cache.h"
#include "show/frame.h"
#include "show/laser_preview_stream.h"

#include <algorithm>

ShowChannelDrawing::ShowChannelDrawing(WorkerPool* workers) : workers_(workers)
{
}

ShowChannelDrawing::~ShowChannelDrawing() = default;

void ShowChannelDrawing::Draw(LLaserPreviewStream& stream, int64_t time, LChannelFrameCache& frames,
                              LaserFrameRenderer& renderer)
{
    // Must run before the loop so that the sceneGeneration_ compared below already reflects this
    // tick's parameters and view.
    NoteScene(renderer);
    // Every channel's frame first: the first render asked for then renders them all at once.
    std::array<const LFrame*, ShowFile::kStreamChannels> shown{};
    // Clamped so that a stream reporting more channels than the arrays hold never indexes past
    // them.
    channelCount_ = std::min(stream.StreamChannelCount(), ShowFile::kStreamChannels);
    for (int32_t channel = 0; channel < channelCount_; ++channel)
        shown[channel] = frames.Frame(stream, channel, time);
    // The path is chosen once per Draw; a pool with zero threads draws on the calling thread, as
    // no pool does.
    const bool onWorkers = workers_ != nullptr && workers_->Threads() > 0;
    std::array<int32_t, ShowFile::kStreamChannels> anew{};
    size_t anewCount = 0;
    for (int32_t channel = 0; channel < channelCount_; ++channel) {
        Channel& kept = channels_[channel];
        kept.shown = shown[channel] != nullptr;
        if (!kept.shown)
            continue;
        const int32_t server = stream.ChannelServer(channel);
        const LChanOutParsTable* table = stream.OutputParameters(server);
        const uint64_t frameSerial = frames.FrameSerial(channel);
        // For a server outside 0..kServers-1 this is 0, so such a channel is compared on its frame
        // and scene only.
        const uint64_t tableGeneration = TableGeneration(server, table);
        // Drop sets frameSerial to 0, so after a Drop this fails for any nonzero serial from the
        // cache and the channel is drawn again.
        if (kept.frameSerial == frameSerial && kept.sceneGeneration == sceneGeneration_ &&
            kept.tableGeneration == tableGeneration) {
            // On workers, kept channels add their contributions in the ordered loop at the end
            // instead, so glow marks come in channel order.
            if (!onWorkers)
                renderer.RedrawnLaserFrames(kept.scanners, kept.frameDuration);
            continue;
        }
        kept.frameSerial = frameSerial;
        kept.sceneGeneration = sceneGeneration_;
        kept.tableGeneration = tableGeneration;
        ++channelsDrawn_;
        if (onWorkers) {
            // Workers get tables this object owns: defaultTable_ (filled in DrawOnWorkers) when
            // the stream has none, or the copy TableGeneration just made for an in-range server.
            kept.table = table == nullptr                             ? &defaultTable_
                         : server >= 0 && server < ShowFile::kServers ? &tables_[server].copy
                                                                      : table;
            anew[anewCount++] = channel;
            continue;
        }
        // On this thread the point source asks the cache directly for whatever settings the
        // renderer passes.
        const FramePointSource points = [&](const LFrameRenderSettings& settings, LFrameStats& stats) {
            return frames.Points(channel, settings, &stats);
        };
        kept.batches.Clear();
        kept.frameDuration =
            renderer.DrawLaserFrames(*shown[channel], points, table, kept.batches, kept.scanners);
    }
    if (!onWorkers)
        return;
    DrawOnWorkers({anew.data(), anewCount}, shown, frames, renderer);
    // What each channel adds to the glow marks and the longest duration, in channel order.
    for (int32_t channel = 0; channel < channelCount_; ++channel) {
        if (channels_[channel].shown)
            renderer.RedrawnLaserFrames(channels_[channel].scanners, channels_[channel].frameDuration);
    }
}

void ShowChannelDrawing::DrawOnWorkers(std::span<const int32_t> channels,
                                       std::span<const LFrame* const> frames, LChannelFrameCache& cache,
                                       const LaserFrameRenderer& renderer)
{
    if (channels.empty())
        return;
    // The frame cache is not for several threads: every render the passes ask for is made here,
    // all channels at once as on one thread, and handed to the tasks as it stands.
    const LBeamvistaPars& pars = renderer.Pars();
    const LFrameRenderSettings fog = FogPassRenderSettings(pars);
    const LFrameRenderSettings graphics = GraphicsPassRenderSettings(pars);
    for (const int32_t channel : channels) {
        Channel& kept = channels_[channel];
        // Reset first: a frame with no valid points keeps no pass, and its point source then
        // returns empty for any settings.
        kept.passCount = 0;
        if (frames[channel]->ValidCount() == 0)
            continue;
        // In the order the passes ask: the fog's and beams' points, then the graphics'.
        const auto keep = [&](const LFrameRenderSettings& settings) {
            // passPoints has two slots and each channel calls keep at most twice (fog, then
            // graphics), so passCount stays at 2 or below.
            PassPoints& pass = kept.passPoints[size_t(kept.passCount++)];
            pass.settings = settings;
            pass.points = cache.Points(channel, settings, &pass.stats);
        };
        // Only forced passes get points; with fog forced and graphics not, passCount is 1 and
        // graphics' settings find nothing.
        if (pars.o_fog_force != 0)
            keep(fog);
        if (pars.o_graphics_force != 0)
            keep(graphics);
    }
    // The spans stay good while the other settings' render is made: a channel keeps two.
    static_assert(LChannelFrameCache::kRenderSlots >= 2);
    // Copied before the tasks start; kept.table may point at defaultTable_, and every walker's
    // SetScene reads tickPars_.
    defaultTable_ = renderer.DefaultTable();
    tickPars_ = pars;
    for (const int32_t channel : channels) {
        Channel& kept = channels_[channel];
        // A walker is made on a channel's first draw on workers and reused afterwards, with its
        // scene set anew on each tick.
        if (!kept.walker)
            kept.walker = std::make_unique<LaserFrameRenderer>();
        kept.walker->SetScene(tickPars_, renderer.View(), renderer.Drift());
    }
    // Task i draws channels[i], and touches only that channel's Channel entry and walker.
    workers_->Run(static_cast<int32_t>(channels.size()), [&](int32_t task) {
        const int32_t channel = channels[size_t(task)];
        Channel& kept = channels_[channel];
        // Matches the requested settings against those kept in DrawOnWorkers; unknown settings
        // yield cleared stats and an empty span.
        const FramePointSource points = [&kept](const LFrameRenderSettings& settings, LFrameStats& stats) {
            for (int32_t i = 0; i < kept.passCount; ++i) {
                if (kept.passPoints[size_t(i)].settings == settings) {
                    stats = kept.passPoints[size_t(i)].stats;
                    return kept.passPoints[size_t(i)].points;
                }
            }
            stats.Clear();
            return std::span<const LFrameOutPoint>();
        };
        kept.batches.Clear();
        kept.frameDuration =
            kept.walker->DrawLaserFrames(*frames[channel], points, kept.table, kept.batches, kept.scanners);
    });
}

std::span<const RenderBatch> ShowChannelDrawing::Batches(int32_t channel) const
{
    // Negative, past the last Draw's count, or frameless channels all give an empty span.
    if (channel < 0 || channel >= channelCount_ || !channels_[channel].shown)
        return {};
    return channels_[channel].batches.Batches();
}

void ShowChannelDrawing::Drop()
{
    // Clears every slot, not just the first channelCount_; tables_ and the generation counters are
    // left as they are.
    for (Channel& channel : channels_) {
        channel.shown = false;
        channel.frameSerial = 0;
        channel.batches.Clear();
    }
    channelCount_ = 0;
}

void ShowChannelDrawing::NoteScene(const LaserFrameRenderer& renderer)
{
    // Only a real difference bumps the generation; setting a parameter back to the value last seen
    // costs no redraw.
    if (renderer.View() == viewSeen_ && renderer.Pars().IsIdentical(parsSeen_))
        return;
    parsSeen_ = renderer.Pars();
    viewSeen_ = renderer.View();
    ++sceneGeneration_;
}

uint64_t ShowChannelDrawing::TableGeneration(int32_t server, const LChanOutParsTable* table)
{
    // Nothing is copied or counted for an out-of-range server.
    if (server < 0 || server >= ShowFile::kServers)
        return 0;
    ServerTable& kept = tables_[server];
    // Generation 0 means never seen, so the first call always records. A null table matches only a
    // previous null; otherwise SameAs compares with the kept copy.
    const bool same = kept.generation != 0 &&
                      (table == nullptr ? !kept.hasTable : kept.hasTable && table->SameAs(kept.copy));
    if (!same) {
        kept.hasTable = table != nullptr;
        if (table)
            kept.copy = *table;
        // One counter shared by all servers, starting at 1, so 0 stays free to mean "not seen".
        kept.generation = nextTableGeneration_++;
    }
    return kept.generation;
}
