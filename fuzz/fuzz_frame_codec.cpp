// A frame codec table block followed by coded frames, as a show file stores them: reading the
// tables and decoding hostile frames must neither crash nor write past a frame, and a frame
// decodes the same, to the same bytes and errors, from an archive read a byte at a time without
// look-ahead (the decoders' bit-by-bit paths).
#include "foundation/archives/archive_xstring.h"
#include "foundation/archives/bit_archive.h"
#include "show/frame.h"
#include "show/frame_codec.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {
constexpr int kMostFrames = 64;
constexpr int32_t kRenderPoints = 1 << 15;

class ByteAtATime : public LBitArchiveBytes
{
  public:
    explicit ByteAtATime(LArchiveBase& archive) : archive_(archive) { ShareStatus(archive.Status()); }
    ~ByteAtATime() override { Flush(); }

    uint8_t ReadByte() override { return archive_.ReadU8(); }

  private:
    LArchiveBase& archive_;
};

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LArchiveXString archive;
    LArchiveXString twin;
    if (!archive.OpenReadMemory(data, static_cast<int32_t>(size), false) ||
        !twin.OpenReadMemory(data, static_cast<int32_t>(size), false))
        return 0;
    LFrameCodec codec;
    codec.Read(archive);
    if (archive.HasError() || !codec.HasTables())
        return 0;
    twin.Seek(archive.Tell());
    auto frame = std::make_unique<LFrame>();
    auto twinFrame = std::make_unique<LFrame>();
    std::vector<LFrameOutPoint> points(kRenderPoints);
    for (int i = 0; i < kMostFrames && !archive.HasError(); ++i) {
        {
            LBitLArchive bits(&archive);
            frame->HuffDecode(codec, bits);
        }
        {
            ByteAtATime twinBits(twin);
            twinFrame->HuffDecode(codec, twinBits);
        }
        if (frame->count < 0 || frame->count > LFrame::kCapacity)
            __builtin_trap();
        Check(twinFrame->count == frame->count &&
              std::equal(frame->words, frame->words + frame->count, twinFrame->words) &&
              twin.Tell() == archive.Tell() && twin.HasError() == archive.HasError());
        LFrameStats stats;
        const int32_t n =
            frame->Render(points.data(), kRenderPoints, &stats, true, true, 1.0f, 0.85f, 1.05f, 1.11f, 4);
        if (n < 0 || n > kRenderPoints || !std::isfinite(stats.averageSpeed))
            __builtin_trap();
    }
    return 0;
}
