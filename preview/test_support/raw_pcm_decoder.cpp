/*
 * Implements the test decoder over the stream's audio data interface. Open counts the call, keeps
 * the source and measures the total by seeking to the end. Read and Seek then pass through to that
 * source in whole 4-byte frames, and Close forgets it. Each method checks its test switch before
 * it touches the source, so a test can arrange a failure without one. RawPcmDecoders wraps
 * construction in a factory that hands each new decoder to an optional callback.
 */
#include "preview/test_support/raw_pcm_decoder.h"

#include <new>

namespace {

enum SeekOrigin : int32_t { kSeekSet = 0, kSeekEnd = 2 };

} // namespace

bool RawPcmDecoder::Open(LOggVorbisDataInterface* source)
{
    ++opens;
    if (failOpen || source == nullptr)
        return false;
    source_ = source;
    // The total as far as it is known: what has arrived of a show still loading.
    totalFrames_ = source_->AudioSeek(0, kSeekEnd) == 0 ? source_->AudioTell() / kBlockAlign : 0;
    // Rewinds so that reading starts at frame 0; Open fails when this seek fails, though source_
    // stays set.
    return source_->AudioSeek(0, kSeekSet) == 0;
}

void RawPcmDecoder::Close()
{
    source_ = nullptr;
    totalFrames_ = 0;
}

int32_t RawPcmDecoder::Read(void* buffer, int32_t length)
{
    if (throwOnRead)
        throw std::bad_alloc();
    if (source_ == nullptr)
        return -1;
    // Only whole frames are asked for: a length of 10 bytes reads 2 items, so at most 8 bytes come
    // back.
    const int64_t items = source_->AudioRead(buffer, kBlockAlign, static_cast<size_t>(length / kBlockAlign));
    return items < 0 ? -1 : static_cast<int32_t>(items * kBlockAlign);
}

bool RawPcmDecoder::Seek(int64_t frame)
{
    // Each armed failure is used up by one call, before the source or the frame is looked at.
    if (failSeeks > 0) {
        --failSeeks;
        return false;
    }
    // The upper bound keeps frame * 4 within int32_t for the byte offset handed to the source.
    if (source_ == nullptr || frame < 0 || frame > INT32_MAX / kBlockAlign)
        return false;
    return source_->AudioSeek(static_cast<int32_t>(frame * kBlockAlign), kSeekSet) == 0;
}

uint32_t RawFrameValue(const uint8_t* frame)
{
    return uint32_t{frame[0]} | uint32_t{frame[1]} << 8 | uint32_t{frame[2]} << 16 | uint32_t{frame[3]} << 24;
}

std::function<std::unique_ptr<LSoundDecoder>()> RawPcmDecoders(int32_t rate,
                                                               std::function<void(RawPcmDecoder&)> made)
{
    return [rate, made]() -> std::unique_ptr<LSoundDecoder> {
        auto decoder = std::make_unique<RawPcmDecoder>(rate);
        if (made)
            made(*decoder);
        return decoder;
    };
}
