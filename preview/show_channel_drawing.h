#pragma once
// Every stream channel of the open show at one show time, handed to the renderer with the output
// table of the channel's server (the default table when the show has none). Frames and their
// renders come from the frame cache, and each channel keeps the batches its frame was drawn
// into: a frame shown for several ticks (four at 25 frames a second) is read, rendered and
// turned into vertices once, as long as the preview's parameters, its view and the channel's
// output table stay as they were.
//
// Channels drawn anew on a tick are turned into vertices side by side on a worker pool, one
// channel a task: the frames' points are rendered first, on the calling thread, and each task then
// reads its channel's frame and points, and the parameters, view and output table of the tick as
// values, and writes only its own channel's batches and scanner log. The glow marks and durations
// are added in channel order afterwards, so the batches and everything else are those of one
// thread's walk through the channels. Draw and everything else: one thread (the GUI thread).

#include "params/beamvista_pars.h"
#include "preview/channel_geometry.h"
#include "preview/render_batch.h"
#include "preview/scanner_log.h"
#include "show/chan_out_pars.h"
#include "show/frame_records.h"
#include "show/show_file_format.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class LChannelFrameCache;
class LFrame;
class LLaserPreviewStream;
class LaserFrameRenderer;
class WorkerPool;

class ShowChannelDrawing
{
  public:
    // Without workers (or a pool of no threads) the channels are drawn one after another on the
    // calling thread. The pool must outlive the drawing.
    explicit ShowChannelDrawing(WorkerPool* workers = nullptr);
    ~ShowChannelDrawing();
    ShowChannelDrawing(const ShowChannelDrawing&) = delete;
    ShowChannelDrawing& operator=(const ShowChannelDrawing&) = delete;

    // Draws each channel whose frame is new or whose drawing no longer fits the renderer's
    // scene; the others add their kept scanners and frame durations to the renderer, as
    // drawing them anew would.
    void Draw(LLaserPreviewStream& stream, int64_t time, LChannelFrameCache& frames,
              LaserFrameRenderer& renderer);

    // The batches of a channel drawn at the last Draw, to be submitted in channel order; empty
    // for a channel that showed no frame.
    std::span<const RenderBatch> Batches(int32_t channel) const;
    int32_t ChannelCount() const { return channelCount_; }

    // Channels drawn anew since construction, for statistics and tests.
    int64_t ChannelsDrawn() const { return channelsDrawn_; }

    // Forgets every kept drawing.
    void Drop();

  private:
    // A render of a channel's frame that a pass asks for.
    struct PassPoints
    {
        LFrameRenderSettings settings;
        std::span<const LFrameOutPoint> points;
        LFrameStats stats;
    };
    struct Channel
    {
        bool shown = false;           // the channel has a frame at the last Draw
        uint64_t frameSerial = 0;     // of the frame drawn; 0 for none kept
        uint64_t sceneGeneration = 0; // parameters and view drawn with
        uint64_t tableGeneration = 0; // of its server's output table
        RenderBatchBuilder batches;
        ScannerLog scanners;
        float frameDuration = 0.0f;
        // What a worker draws the channel with: a renderer of its own and the frame's points.
        std::unique_ptr<LaserFrameRenderer> walker;
        const LChanOutParsTable* table = nullptr; // a value this drawing keeps
        std::array<PassPoints, 2> passPoints;
        int32_t passCount = 0;
    };
    // A server's output table as last drawn with; its generation moves on when it changes.
    struct ServerTable
    {
        bool hasTable = false; // else the renderer's default table
        LChanOutParsTable copy;
        uint64_t generation = 0; // 0: not seen yet
    };

    void NoteScene(const LaserFrameRenderer& renderer);
    // Draws the channels anew, side by side on the workers.
    void DrawOnWorkers(std::span<const int32_t> channels, std::span<const LFrame* const> frames,
                       LChannelFrameCache& cache, const LaserFrameRenderer& renderer);
    uint64_t TableGeneration(int32_t server, const LChanOutParsTable* table);

    std::array<Channel, ShowFile::kStreamChannels> channels_;
    std::array<ServerTable, ShowFile::kServers> tables_;
    WorkerPool* workers_;
    // The renderer's parameters and default table, as the workers read them on a tick.
    LBeamvistaPars tickPars_;
    LChanOutParsTable defaultTable_;
    LBeamvistaPars parsSeen_;
    SceneView viewSeen_;
    uint64_t sceneGeneration_ = 1;
    uint64_t nextTableGeneration_ = 1;
    int32_t channelCount_ = 0;
    int64_t channelsDrawn_ = 0;
};
