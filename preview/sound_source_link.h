// The show stream's sound data as the sound feeder reads it: a link that its owner can cut. Once
// cut, reads find nothing and the stream is never touched again through the link, so that a
// feeder left behind on a device that does not answer cannot reach a stream that has closed or
// moved on to another show.
//
// Threads: the feeder reads through the link; the owner (the GUI thread) cuts it. Cut waits at
// most for the one read in progress, which holds nothing but the stream's own lock.
#pragma once

#include "show/ogg_vorbis_data_interface.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

class LLaserPreviewStream;

class LSoundSourceLink final : public LOggVorbisDataInterface
{
  public:
    explicit LSoundSourceLink(LLaserPreviewStream& stream) : stream_(&stream) {}

    int64_t AudioRead(void* buffer, size_t size, size_t count) override;
    int32_t AudioSeek(int32_t offset, int32_t whence) override;
    int32_t AudioClose() override;
    int64_t AudioTell() override;
    // Whether the show is still arriving; false once cut.
    bool IsIncomplete();

    void Cut();

  private:
    std::mutex lock_;
    LLaserPreviewStream* stream_;
};
