/*
 * Builds the preview on a shared fake sound card and raw PCM decoders at the chosen rate, and
 * advances the clock, card, feeders and timer together, 10 ms at a time.
 */
#include "preview/test_support/sound_preview_fixture.h"

#include "preview/test_support/playback_harness.h"
#include "preview/test_support/raw_pcm_decoder.h"

#include <filesystem>

SoundPreviewTest::SoundPreviewTest(int32_t rate)
    : rate_(rate), hardware_(std::make_shared<FakeSoundHardware>()),
      preview_(false, LBeamvistaSound{FakeSoundOpener(hardware_), RawPcmDecoders(rate), feeders_.Factory()})
{
    // One hundredth of a second in bytes: at 44100 Hz, 441 frames of 4 bytes, 1764.
    hardware_->writeLead = rate / 100 * RawPcmDecoder::kBlockAlign;
}

SoundPreviewTest::~SoundPreviewTest()
{
    // Closes the window, then every show, before the members themselves are destroyed.
    preview_.CloseWindow(true);
    preview_.CloseAll(false);
}

void SoundPreviewTest::SetUp()
{
    ASSERT_TRUE(preview_.CreateAsChild(view_));
}

std::string SoundPreviewTest::Show(const std::string& name, double seconds, bool sound)
{
    return MakeHarnessShow(folder_, name, {rate_, seconds, sound});
}

void SoundPreviewTest::Tick(int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        AdvanceCs(1);
        // The card consumes the same 10 ms of bytes, and only while it plays.
        if (hardware_->Playing())
            hardware_->Advance(rate_ / 100 * RawPcmDecoder::kBlockAlign);
        feeders_.Wake();
        ui_.FireTimer(preview_, LBeamvista::kTimerId);
    }
}
