// A streamable show read while it arrives: opened at every prefix length, and followed with
// ContinueFromMemory as the buffer grows.

#include "show/laser_preview_stream.h"

#include "foundation/archives/archive_crypt.h"
#include "show/show_file_format.h"
#include "show/test_support/show_test_support.h"
#include "tools/show_generator.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace show_test;
using Words = std::vector<uint32_t>;

// The bytes of the show the generator makes with these options; empty when it fails.
XAString GeneratedShow(const ShowGeneratorOptions& options)
{
    TempFolder folder;
    const std::string path = folder.File("generated.zyl");
    return GenerateShow(path.c_str(), options).Failed() ? XAString() : ReadFileBytes(path);
}

class ProgressiveShow : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        ShowGeneratorOptions options;
        options.seed = 7;
        options.durationUs = 4000000;
        options.pointsPerFrame = 30;
        options.servers = 3;
        options.channelsPerServer = 4;
        options.sound = true;
        bytes_ = new XAString(GeneratedShow(options));
        ASSERT_FALSE(bytes_->IsEmpty());

        LLaserPreviewStream stream;
        ASSERT_TRUE(stream.OpenMemory(*bytes_, -1, nullptr, true));
        ASSERT_GE(stream.DataStart(), stream.IndexPosition());
        frames_ = new std::map<std::pair<int32_t, int64_t>, Words>;
        auto frame = std::make_unique<LFrame>();
        for (int32_t c = 0; c < stream.StreamChannelCount(); ++c) {
            const ShowIndexArray& index = stream.ChannelIndex(c);
            for (int32_t i = 0; i < index.Count(); ++i) {
                ASSERT_TRUE(stream.ReadFrame(c, index[i].time, *frame));
                (*frames_)[{c, index[i].time}] = frame_test::FrameWords(*frame);
            }
        }
        sound_ = new std::vector<char>(static_cast<size_t>(stream.TotalSoundBytes()));
        ASSERT_EQ(stream.ReadSound(0, sound_->data(), stream.TotalSoundBytes()), stream.TotalSoundBytes());
    }

    static void TearDownTestSuite()
    {
        delete bytes_;
        delete frames_;
        delete sound_;
    }

    // Every frame of the reference that the stream says is there reads the same; returns how many.
    static int32_t CheckAvailableFrames(LLaserPreviewStream& stream, int64_t from)
    {
        const int64_t limit = stream.AvailableTimeLimit();
        int32_t checked = 0;
        auto frame = std::make_unique<LFrame>();
        for (const auto& [key, words] : *frames_) {
            if (key.second < from || (stream.IsIncomplete() && key.second >= limit))
                continue;
            EXPECT_TRUE(stream.ReadFrame(key.first, key.second, *frame)) << key.first << " " << key.second;
            EXPECT_EQ(frame_test::FrameWords(*frame), words) << key.first << " " << key.second;
            ++checked;
        }
        return checked;
    }

    static XAString* bytes_;
    static std::map<std::pair<int32_t, int64_t>, Words>* frames_;
    static std::vector<char>* sound_;
};

XAString* ProgressiveShow::bytes_ = nullptr;
std::map<std::pair<int32_t, int64_t>, Words>* ProgressiveShow::frames_ = nullptr;
std::vector<char>* ProgressiveShow::sound_ = nullptr;

TEST_F(ProgressiveShow, EveryPrefixNeedsMoreOrOpens)
{
    // Every length through the prefix and the enciphering layer's header; then a stride, since
    // every open past the index reads its tables.
    constexpr int32_t kDenseUpTo = 1024;
    constexpr int32_t kStride = 97;
    constexpr int32_t kStrideOnceOpen = 997;
    constexpr int32_t kFramesCheckedEvery = 4096;
    int32_t framesCheckedAt = -kFramesCheckedEvery;
    int32_t firstOpen = -1;
    for (int32_t length = 0; length <= bytes_->Length();) {
        LLaserPreviewStream stream;
        int32_t needed = -1;
        const bool opened = stream.OpenMemory(*bytes_, length, &needed, false);
        if (!opened) {
            ASSERT_GT(needed, length);
            ASSERT_FALSE(stream.GetError().Failed()) << length;
            ASSERT_EQ(firstOpen, -1) << "a longer prefix failed after a shorter one opened: " << length;
        } else {
            if (firstOpen < 0)
                firstOpen = length;
            ASSERT_EQ(stream.IsIncomplete(), length < bytes_->Length());
            if (length - framesCheckedAt >= kFramesCheckedEvery || length == bytes_->Length()) {
                CheckAvailableFrames(stream, INT64_MIN);
                framesCheckedAt = length;
            }
        }
        if (length == bytes_->Length())
            break;
        const int32_t step = length < kDenseUpTo ? 1 : (firstOpen < 0 ? kStride : kStrideOnceOpen);
        length = std::min(length + step, bytes_->Length());
    }
    EXPECT_GT(firstOpen, 0);
    EXPECT_LT(firstOpen, bytes_->Length() / 2);
}

TEST(ProgressiveSmallShow, EveryPrefixLengthNeedsMoreOrOpens)
{
    // Nine channels and a little mono sound, small enough to open at every single length.
    ShowGeneratorOptions options;
    options.seed = 11;
    options.durationUs = 400000;
    options.pointsPerFrame = 8;
    options.servers = 3;
    options.channelsPerServer = 3;
    options.sound = true;
    options.soundRate = 8000;
    options.soundChannels = 1;
    const XAString bytes = GeneratedShow(options);
    ASSERT_FALSE(bytes.IsEmpty());
    int32_t firstOpen = -1;
    LLaserPreviewStream stream;
    for (int32_t length = 0; length <= bytes.Length(); ++length) {
        int32_t needed = -1;
        if (stream.OpenMemory(bytes, length, &needed, false)) {
            if (firstOpen < 0)
                firstOpen = length;
            ASSERT_EQ(stream.IsIncomplete(), length < bytes.Length()) << length;
            continue;
        }
        ASSERT_EQ(firstOpen, -1) << "a longer prefix failed after a shorter one opened: " << length;
        ASSERT_GT(needed, length);
        ASSERT_FALSE(stream.GetError().Failed()) << length;
    }
    EXPECT_GT(firstOpen, 0);
}

// A header of prefix version 1 does not say where the index ends: the index of a show as recorded
// (behind its data) is waited for, not refused, until the whole file is there; bytes that are final
// are all there will be, so each prefix of them is refused at once instead.
TEST(ProgressiveShowWithoutIndexEnd, EveryPrefixNeedsMoreOrOpensOrIsRefusedWhenFinal)
{
    ShowGeneratorOptions options;
    options.durationUs = 400000;
    options.pointsPerFrame = 8;
    options.form = ShowForm::kRaw;
    const XAString recorded = GeneratedShow(options);
    ASSERT_FALSE(recorded.IsEmpty());
    // The body unchanged behind a prefix of version 1: header part 2 is there but not read.
    const XAString bytes = EncipheredShow(DecipherBody(recorded), 1);
    constexpr int32_t kStride = 13;
    for (const bool final : {false, true}) {
        SCOPED_TRACE(final ? "final" : "arriving");
        for (int32_t length = 0; length < bytes.Length(); length += kStride) {
            LLaserPreviewStream stream;
            int32_t needed = -1;
            ASSERT_FALSE(stream.OpenMemory(bytes, length, &needed, final)) << length;
            if (final) {
                ASSERT_EQ(needed, 0) << length;
                ASSERT_TRUE(stream.GetError().Failed()) << length;
            } else {
                ASSERT_GT(needed, length);
                ASSERT_FALSE(stream.GetError().Failed())
                    << length << ": " << stream.GetError().ErrorText().CStr();
            }
        }
        LLaserPreviewStream stream;
        int32_t needed = -1;
        EXPECT_TRUE(stream.OpenMemory(bytes, -1, &needed, final));
        EXPECT_GT(stream.StreamChannelCount(), 0);
    }
}

// Bytes the reader has whole and rejects are refused at once, however many follow them: a
// download of them has no reason to go on.
TEST_F(ProgressiveShow, BytesThatCanBeginNoShowAreRefusedNotWaitedFor)
{
    // What follows the bytes that decide: a megabyte of noise.
    std::mt19937 noise(5);
    std::string noisy(1 << 20, '\0');
    for (char& byte : noisy)
        byte = static_cast<char>(noise());
    LLaserPreviewStream reference;
    ASSERT_TRUE(reference.OpenMemory(*bytes_, -1, nullptr, true));
    // The plain prefix, the enciphering layer's header, and the body up to the index.
    const auto headerBytes = static_cast<size_t>(LArchiveCrypt::kDataOffset + reference.IndexPosition());
    const std::string header(bytes_->View().substr(0, headerBytes));
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"the magic, then noise", std::string(ShowFile::kMagic, sizeof ShowFile::kMagic) + noisy},
        {"a show's header, then noise where its index should be", header + noisy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LLaserPreviewStream stream;
        int32_t needed = -1;
        EXPECT_FALSE(stream.OpenMemory(XAString(std::string_view(c.bytes)), -1, &needed, false));
        EXPECT_EQ(needed, 0);
        EXPECT_TRUE(stream.GetError().Failed());
    }
}

// A show's header tells how long the whole show is, as soon as the header is there and whatever
// follows the show: a download knows where the show ends. A prefix of version 1 tells no end.
TEST(ShowDeclaredLength, IsTheShowsSizeOnceItsHeaderIsThere)
{
    std::mt19937 noise(9);
    std::string noisy(4096, '\0');
    for (char& byte : noisy)
        byte = static_cast<char>(noise());
    const struct
    {
        const char* what;
        ShowForm form;
        int32_t prefixVersion;
    } cases[] = {
        {"coded", ShowForm::kCoded, ShowFile::kPrefixVersion},
        {"streamable", ShowForm::kStreamable, ShowFile::kPrefixVersion},
        {"as recorded", ShowForm::kRaw, ShowFile::kPrefixVersion},
        {"prefix version 1", ShowForm::kRaw, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowGeneratorOptions options;
        options.durationUs = 400000;
        options.pointsPerFrame = 8;
        options.form = c.form;
        XAString show = GeneratedShow(options);
        ASSERT_FALSE(show.IsEmpty());
        if (c.prefixVersion != ShowFile::kPrefixVersion)
            show = EncipheredShow(DecipherBody(show), c.prefixVersion);
        const int64_t declared = c.prefixVersion == ShowFile::kPrefixVersion ? show.Length() : 0;
        const XAString followed = XAString(std::string(show.View()) + noisy);
        EXPECT_EQ(LLaserPreviewStream::DeclaredLength(followed, -1), declared);
        // Every shorter prefix either does not tell yet or tells the same; the header is small.
        constexpr int32_t kHeaderWithin = 256;
        for (int32_t length = 0; length <= kHeaderWithin; ++length) {
            const int64_t told = LLaserPreviewStream::DeclaredLength(followed, length);
            if (told == LLaserPreviewStream::kLengthNotKnown) {
                ASSERT_LT(length, kHeaderWithin);
            } else {
                ASSERT_GE(length, LArchiveCrypt::kDataOffset);
                ASSERT_EQ(told, declared) << length;
            }
        }
    }
    const std::string notAShow = std::string(ShowFile::kMagic, sizeof ShowFile::kMagic) + noisy;
    EXPECT_EQ(LLaserPreviewStream::DeclaredLength(XAString(std::string_view(notAShow)), -1),
              LLaserPreviewStream::kLengthNotKnown);
}

TEST_F(ProgressiveShow, ContinueFromMemoryFollowsTheGrowingBuffer)
{
    constexpr int32_t kStep = 997;
    LLaserPreviewStream stream;
    int32_t length = 0;
    int32_t needed = 0;
    while (!stream.OpenMemory(*bytes_, length, &needed, false)) {
        ASSERT_GT(needed, length);
        length = needed;
    }
    std::vector<char> sound;
    int64_t checkedUpTo = INT64_MIN;
    int32_t checked = 0;
    int32_t waits = 0;
    const auto readSound = [&] {
        char buffer[4096];
        for (;;) {
            const int64_t n = stream.AudioRead(buffer, 1, sizeof buffer);
            ASSERT_GE(n, 0);
            if (n == 0) {
                ++waits;
                return;
            }
            sound.insert(sound.end(), buffer, buffer + n);
        }
    };
    for (;;) {
        readSound();
        checked += CheckAvailableFrames(stream, checkedUpTo);
        if (stream.IsIncomplete())
            checkedUpTo = stream.AvailableTimeLimit();
        if (length == bytes_->Length())
            break;
        length = std::min(length + kStep, bytes_->Length());
        const bool final = length == bytes_->Length();
        ASSERT_TRUE(stream.ContinueFromMemory(*bytes_, length, final)) << length;
    }
    EXPECT_EQ(stream.AvailableTimeLimit(), 0);
    EXPECT_FLOAT_EQ(stream.LoadedFraction(), 1.0f);
    EXPECT_EQ(checked, static_cast<int32_t>(frames_->size()));
    EXPECT_EQ(sound, *sound_);
    EXPECT_GT(waits, 1);
    // A shrinking buffer is no continuation.
    EXPECT_FALSE(stream.ContinueFromMemory(*bytes_, length - 1, false));
}

TEST_F(ProgressiveShow, SoundWaitsForItsChunk)
{
    LLaserPreviewStream stream;
    int32_t length = 0;
    int32_t needed = 0;
    while (!stream.OpenMemory(*bytes_, length, &needed, false))
        length = needed;
    ASSERT_TRUE(stream.IsIncomplete());
    ASSERT_GE(stream.SoundIndex().Count(), 2);
    std::vector<char> sound(sound_->size());
    int64_t at = 0;
    for (int64_t n; (n = stream.AudioRead(sound.data() + at, 1, sound.size() - at)) > 0;)
        at += n;
    // A pause, not the end: errno stays clear.
    EXPECT_LT(at, stream.TotalSoundBytes());
    errno = EINVAL;
    EXPECT_EQ(stream.AudioRead(sound.data() + at, 1, sound.size() - at), 0);
    EXPECT_EQ(errno, 0);
    ASSERT_TRUE(stream.ContinueFromMemory(*bytes_, -1, true));
    EXPECT_EQ(stream.AvailableSoundBytes(), stream.TotalSoundBytes());
    for (int64_t n; (n = stream.AudioRead(sound.data() + at, 1, sound.size() - at)) > 0;)
        at += n;
    EXPECT_EQ(sound, *sound_);
}

} // namespace
