#pragma once
// Every stream channel of the open show at one show time, handed to the renderer with the output
// table of the channel's server (the default table when the show has none). Frames and their
// renders come from the frame cache, and each channel keeps the batches its frame was drawn
// into: a frame shown for several ticks (four at 25 frames a second) is read, rendered and
// turned into vertices once, as long as the preview's parameters, its view and the channel's
// output table stay as they were.

#include "params/beamvista_pars.h"
#include "preview/channel_geometry.h"
#include "preview/render_batch.h"
#include "preview/scanner_log.h"
#include "show/chan_out_pars.h"
#include "show/show_file_format.h"

#include <array>
#include <cstdint>
#include <span>

class LChannelFrameCache;
class LLaserPreviewStream;
class LaserFrameRenderer;

class ShowChannelDrawing
{
  public:
    // Draws each channel whose frame is new or whose drawing no longer fits the renderer's
    // scene; the others add their kept scanners and frame durations to the renderer, as
    // drawing them anew would.
    void Draw(LLaserPreviewStream& stream, int64_t time, LChannelFrameCache& frames, LaserFrameRenderer& renderer);

    // The batches of a channel drawn at the last Draw, to be submitted in channel order; empty
    // for a channel that showed no frame.
    std::span<const RenderBatch> Batches(int32_t channel) const;
    int32_t ChannelCount() const { return channelCount_; }

    // Channels drawn anew since construction, for statistics and tests.
    int64_t ChannelsDrawn() const { return channelsDrawn_; }

    // Forgets every kept drawing.
    void Drop();

  private:
    struct Channel
    {
        bool shown = false;           // the channel has a frame at the last Draw
        uint64_t frameSerial = 0;     // of the frame drawn; 0 for none kept
        uint64_t sceneGeneration = 0; // parameters and view drawn with
        uint64_t tableGeneration = 0; // of its server's output table
        RenderBatchBuilder batches;
        ScannerLog scanners;
        float frameDuration = 0.0f;
    };
    // A server's output table as last drawn with; its generation moves on when it changes.
    struct ServerTable
    {
        bool hasTable = false; // else the renderer's default table
        LChanOutParsTable copy;
        uint64_t generation = 0; // 0: not seen yet
    };

    void NoteScene(const LaserFrameRenderer& renderer);
    uint64_t TableGeneration(int32_t server, const LChanOutParsTable* table);

    std::array<Channel, ShowFile::kStreamChannels> channels_;
    std::array<ServerTable, ShowFile::kServers> tables_;
    LBeamvistaPars parsSeen_;
    SceneView viewSeen_;
    uint64_t sceneGeneration_ = 1;
    uint64_t nextTableGeneration_ = 1;
    int32_t channelCount_ = 0;
    int64_t channelsDrawn_ = 0;
};
