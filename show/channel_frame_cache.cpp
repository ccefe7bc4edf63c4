/*
 * Keeps, for each stream channel, the frame read from the record under the play time, plus up to
 * kRenderSlots renders of it under different settings. A frame is read again only when the record
 * position or the stream's open serial changes, and a render is made again only for a new frame or
 * new settings. Frame must be called for a channel before Points, because Points gives nothing for
 * a channel that holds no frame. On a miss, Points renders every channel that lacks these settings
 * in one batch, which is spread over the worker pool in groups of kFramesPerTask. The least
 * recently used render slot is reused, as tracked by the counter uses_.
 */
#include "show/channel_frame_cache.h"

#include "foundation/tasks/worker_pool.h"
#include "show/laser_preview_stream.h"

#include <algorithm>

namespace {
// Frames a worker renders side by side: the lanes of one AVX2 step, and a task for each of four
// cores when a tick's 32 channels all wait.
constexpr size_t kFramesPerTask = 8;
} // namespace

LChannelFrameCache::LChannelFrameCache(WorkerPool* workers) : workers_(workers)
{
}

const LFrame* LChannelFrameCache::Frame(LLaserPreviewStream& stream, int32_t channel, int64_t time)
{
    // An out-of-range channel gets null and leaves every channel's state alone.
    if (channel < 0 || channel >= ShowFile::kStreamChannels)
        return nullptr;
    Channel& c = channels_[channel];
    const int32_t position = stream.FrameRecordAt(channel, time);
    // With no record, the channel is dropped, so FrameSerial gives 0 and Points gives an empty
    // span.
    if (position == LLaserPreviewStream::kNoRecord) {
        DropChannel(c);
        return nullptr;
    }
    // Comparing the open serial keeps a different show opened at the same record positions from
    // reusing this frame.
    if (c.valid && c.position == position && c.openSerial == stream.OpenSerial())
        return c.frame.get();
    // Dropping before the read leaves the channel invalid if the read fails, and discards renders
    // of the old frame.
    DropChannel(c);
    // The LFrame is allocated once per channel and is overwritten on each later read.
    if (!c.frame)
        c.frame = std::make_unique<LFrame>();
    if (!stream.ReadFrameRecord(position, *c.frame))
        return nullptr;
    ++framesRead_;
    // framesRead_ only grows, so every read gets a new, nonzero serial; the first read gets 1.
    c.serial = static_cast<uint64_t>(framesRead_);
    c.valid = true;
    c.position = position;
    c.openSerial = stream.OpenSerial();
    return c.frame.get();
}

uint64_t LChannelFrameCache::FrameSerial(int32_t channel) const
{
    if (channel < 0 || channel >= ShowFile::kStreamChannels || !channels_[channel].valid)
        return 0;
    return channels_[channel].serial;
}

std::span<const LFrameOutPoint>
LChannelFrameCache::Points(int32_t channel, const LFrameRenderSettings& settings, LFrameStats* stats)
{
    if (channel < 0 || channel >= ShowFile::kStreamChannels || !channels_[channel].valid) {
        if (stats)
            stats->Clear();
        return {};
    }
    Channel& c = channels_[channel];
    // After RenderWaiting this lookup always finds a render, because this channel is valid and
    // lacked one, so it was in the batch.
    Render* render = FindRender(c, settings);
    if (!render) {
        RenderWaiting(settings);
        render = FindRender(c, settings);
    }
    render->lastUse = ++uses_;
    if (stats)
        *stats = render->stats;
    // count bounds the span, since the buffer may still be longer from an earlier, larger render.
    return {render->points.data(), static_cast<size_t>(render->count)};
}

void LChannelFrameCache::RenderWaiting(const LFrameRenderSettings& settings)
{
    // These are fixed stack arrays, so a batch allocates nothing beyond the growth of the point
    // buffers.
    std::array<LFrameRenderJob, ShowFile::kStreamChannels> jobs;
    std::array<Render*, ShowFile::kStreamChannels> renders;
    size_t waiting = 0;
    for (Channel& c : channels_) {
        if (!c.valid || FindRender(c, settings))
            continue;
        Render& render = RenderSlot(c, settings);
        render.lastUse = ++uses_;
        // The points buffer grows to the frame's render as it is made, so no walk beforehand
        // has to count the frame's points.
        jobs[waiting] =
            LFrameRenderJob{c.frame.get(), nullptr, kRenderCapacity, &render.stats, 0, &render.points};
        renders[waiting++] = &render;
    }
    const std::span<LFrameRenderJob> all(jobs.data(), waiting);
    // The pool is used only when more than one group waits: 32 waiting channels make 4 tasks of 8,
    // 9 make 2 tasks of 8 and 1, and 8 or fewer render on this thread.
    if (workers_ != nullptr && workers_->Threads() > 0 && waiting > kFramesPerTask) {
        // Each task renders its own group of jobs into their own channels' renders.
        const auto tasks = static_cast<int32_t>((waiting + kFramesPerTask - 1) / kFramesPerTask);
        workers_->Run(tasks, [&](int32_t task) {
            const size_t first = size_t(task) * kFramesPerTask;
            LFrame::RenderAll(all.subspan(first, std::min(kFramesPerTask, waiting - first)), settings);
        });
    } else {
        LFrame::RenderAll(all, settings);
    }
    // Count, settings and validity are set only after every job is done, so a slot never looks
    // valid before its points are complete.
    for (size_t i = 0; i < waiting; ++i) {
        renders[i]->count = jobs[i].count;
        renders[i]->settings = settings;
        renders[i]->valid = true;
        ++renders_;
    }
}

void LChannelFrameCache::Drop()
{
    for (Channel& c : channels_)
        DropChannel(c);
}

void LChannelFrameCache::DropChannel(Channel& channel)
{
    // The frame object and the point buffers are kept, so later reads and renders reuse their
    // memory.
    channel.valid = false;
    for (Render& render : channel.renders)
        render.valid = false;
}

LChannelFrameCache::Render* LChannelFrameCache::FindRender(Channel& channel,
                                                           const LFrameRenderSettings& settings)
{
    for (Render& render : channel.renders) {
        if (render.valid && render.settings == settings)
            return &render;
    }
    return nullptr;
}

// The render kept for these settings, else the slot used longest ago, emptied.
LChannelFrameCache::Render& LChannelFrameCache::RenderSlot(Channel& channel,
                                                           const LFrameRenderSettings& settings)
{
    if (Render* kept = FindRender(channel, settings))
        return *kept;
    // Slots that were never used have lastUse 0 and are taken first; on a tie, min_element gives
    // the earlier slot.
    Render& oldest =
        *std::min_element(channel.renders.begin(), channel.renders.end(),
                          [](const Render& a, const Render& b) { return a.lastUse < b.lastUse; });
    // The slot stays invalid until RenderWaiting finishes rendering into it.
    oldest.valid = false;
    return oldest;
}
