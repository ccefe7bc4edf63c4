/*
 * Checks the show generator by reading each written file back through the laser preview stream
 * and, for sound, the Ogg Vorbis decoder. Each test starts from Small, changes a few options, and
 * writes into the fixture's temporary folder through Generate. It then opens the file and compares
 * what the reader sees with what the options promise: layout, channel count, timing, colours, fog
 * flags, picture brightness and sound bytes. The refusal tests call GenerateShow directly, because
 * Generate would report the expected failure as an error.
 */
#include "tools/show_generator.h"

#include "foundation/archives/archive_file.h"
#include "foundation/files/test_support/temp_folder.h"
#include "show/frame.h"
#include "show/laser_preview_stream.h"
#include "show/ogg_vorbis_stream.h"
#include "tools/show_patterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Every file a test writes lands in folder_, so a test can reopen an earlier file by name, as the
// truncation check does with coded.zyl.
class ShowGeneratorTest : public ::testing::Test
{
  protected:
    // A failing GenerateShow is reported with its error text but does not stop the test; the
    // caller's following Open assertion is what then fails.
    std::string Generate(const char* name, const ShowGeneratorOptions& options)
    {
        const std::string path = folder_.File(name);
        const CError error = GenerateShow(path.c_str(), options);
        EXPECT_FALSE(error.Failed()) << error.ErrorText().CStr();
        return path;
    }

    // Cuts the show to one second and 40 points a frame so tests run quickly. The other defaults
    // stay: seed 1, two servers of five channels (10 stream channels), start at 3,600,000,000 µs.
    static ShowGeneratorOptions Small(ShowForm form)
    {
        ShowGeneratorOptions options;
        options.durationUs = 1000000;
        options.pointsPerFrame = 40;
        options.form = form;
        return options;
    }

    TempFolder folder_{"zylgen"};
};

TEST_F(ShowGeneratorTest, EachFormIsWhatItSays)
{
    LLaserPreviewStream stream;
    ASSERT_TRUE(stream.Open(Generate("raw.zyl", Small(ShowForm::kRaw)).c_str()));
    EXPECT_LT(stream.DataStart(), stream.IndexPosition());
    EXPECT_FALSE(stream.Codec().HasTables());
    // 2 servers x 5 channels per server, from the defaults.
    EXPECT_EQ(stream.StreamChannelCount(), 10);
    // The first frame sits at the default startTimeUs.
    EXPECT_EQ(stream.FirstTime(), 3600000000);

    ASSERT_TRUE(stream.Open(Generate("streamable.zyl", Small(ShowForm::kStreamable)).c_str()));
    EXPECT_GE(stream.DataStart(), stream.IndexPosition());
    EXPECT_FALSE(stream.Codec().HasTables());

    ASSERT_TRUE(stream.Open(Generate("coded.zyl", Small(ShowForm::kCoded)).c_str()));
    EXPECT_GE(stream.DataStart(), stream.IndexPosition());
    EXPECT_TRUE(stream.Codec().HasTables());
    EXPECT_EQ(stream.StreamChannelCount(), 10);
    // User data slot 1 names the seed the show was made with.
    EXPECT_EQ(stream.UserData(1), "Generated show, seed 1");

    // An aborted recording has no index, so opening fails with the stream's generic invalid-file
    // text.
    EXPECT_FALSE(stream.Open(Generate("aborted.zyl", Small(ShowForm::kAborted)).c_str()));
    EXPECT_EQ(stream.GetError().ErrorText(), "Invalid Zyl file!");

    const XAString truncated =
        LoadFileToString(Generate("truncated.zyl", Small(ShowForm::kTruncated)).c_str());
    // coded.zyl was written a few lines above with the same options, and truncateBytes 0 keeps
    // half the file, so the truncated file must be exactly half its length.
    const XAString whole = LoadFileToString(folder_.File("coded.zyl").c_str());
    EXPECT_EQ(truncated.Length(), whole.Length() / 2);
    int32_t needed = 0;
    // A half file may open as incomplete or report through needed that more bytes are required;
    // either outcome shows the reader noticed the missing tail.
    if (stream.OpenMemory(truncated, -1, &needed, false))
        EXPECT_TRUE(stream.IsIncomplete());
    else
        EXPECT_GT(needed, truncated.Length());
}

TEST_F(ShowGeneratorTest, TheSameSeedGivesTheSameShow)
{
    ShowGeneratorOptions options = Small(ShowForm::kCoded);
    // Sound and a picture are switched on so that the byte comparison also covers the encoded
    // sound track and the BMP picture, not just frames.
    options.sound = true;
    options.bitmaps = 1;
    const XAString first = LoadFileToString(Generate("a.zyl", options).c_str());
    const XAString second = LoadFileToString(Generate("b.zyl", options).c_str());
    // Only the seed differs for the third file.
    options.seed = 2;
    const XAString other = LoadFileToString(Generate("c.zyl", options).c_str());
    EXPECT_GT(first.Length(), 0);
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == other);
}

TEST_F(ShowGeneratorTest, SoundAndPicturesAreReadable)
{
    ShowGeneratorOptions options = Small(ShowForm::kCoded);
    // Three seconds, so the decoded sound's length can be checked to within 50 ms.
    options.durationUs = 3000000;
    options.sound = true;
    options.bitmaps = 2;
    LLaserPreviewStream stream;
    ASSERT_TRUE(stream.Open(Generate("sound.zyl", options).c_str()));
    ASSERT_EQ(stream.BitmapCount(), 2);
    // Slot 1 is the second picture; it must decode to a non-empty image.
    LLaserPreviewBitmap picture = stream.Bitmap(1);
    EXPECT_FALSE(picture.Decode().IsEmpty());

    ASSERT_GT(stream.TotalSoundBytes(), 0);
    LOggVorbisStream decoder;
    ASSERT_TRUE(decoder.Open(&stream));
    // Decoder duration is in µs: 3,000,000 ± 50,000.
    EXPECT_NEAR(static_cast<double>(decoder.Duration()), 3000000.0, 50000.0);
    decoder.Close();

    // Frames of every pattern carry points, and channels go dark now and then.
    int32_t nils = 0;
    // One frame object is reused for every read over all channels.
    auto frame = std::make_unique<LFrame>();
    for (int32_t c = 0; c < stream.StreamChannelCount(); ++c) {
        const ShowIndexArray& index = stream.ChannelIndex(c);
        for (int32_t i = 0; i < index.Count(); ++i) {
            ASSERT_TRUE(stream.ReadFrame(c, index[i].time, *frame));
            // A frame with no points counts as a dark frame.
            nils += frame->count == 0 ? 1 : 0;
        }
    }
    // More dark frames than there are channels, so darkness is more than one frame per channel.
    EXPECT_GT(nils, stream.StreamChannelCount());
}

TEST_F(ShowGeneratorTest, AStillCircleLiesOnRadiusOneHalfInGreenEveryFrame)
{
    ShowGeneratorOptions options = Small(ShowForm::kCoded);
    // One channel, no blanking, 100 points: every rendered lit point must lie at radius 0.5 and be
    // pure green.
    options.servers = 1;
    options.channelsPerServer = 1;
    options.blankingPeriodS = 0;
    options.pointsPerFrame = 100;
    options.stillCircle = true;
    LLaserPreviewStream stream;
    ASSERT_TRUE(stream.Open(Generate("circle.zyl", options).c_str()));
    ASSERT_EQ(stream.StreamChannelCount(), 1);
    const ShowIndexArray& index = stream.ChannelIndex(0);
    ASSERT_GT(index.Count(), 2);
    auto frame = std::make_unique<LFrame>();
    std::vector<LFrameOutPoint> points(4096);
    // Checks the first frame and a middle one; the circle never moves, so both must pass the same
    // checks.
    for (int32_t i : {0, index.Count() / 2}) {
        ASSERT_TRUE(stream.ReadFrame(0, index[i].time, *frame));
        const int32_t n =
            frame->Render(points.data(), 4096, nullptr, false, false, 1.0f, 0.0f, 1.0f, 1.0f, 1);
        int32_t lit = 0;
        for (int32_t k = 0; k < n; ++k) {
            const LFrameOutPoint& p = points[size_t(k)];
            if (p.blank)
                continue;
            ++lit;
            // Render coordinates put the pattern's 1.0 at 32768, so the radius is measured against
            // 0.5 within 0.001.
            EXPECT_NEAR(std::hypot(p.x / 32768.0, p.y / 32768.0), 0.5, 0.001);
            EXPECT_EQ(p.red + p.blue, 0);
            EXPECT_EQ(p.green, 255);
        }
        // The blanked jump's dwell points are dark, so fewer than all the points are lit, but at
        // least 90 must be.
        EXPECT_GE(lit, 90);
    }
    // Output parameters at their defaults, so the circle is where the preview's defaults put it.
    const LChanOutParsTable* table = stream.OutputParameters(0);
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->entries[0].records[0] == LChanOutPars(true));
}

// The scanners that the preview simulates lag behind their targets: the blanked jump from the
// centre, where every frame starts them, to the circle must give them time to land before the
// beam comes on, or the preview draws a lit streak from near the centre into the ring.
TEST_F(ShowGeneratorTest, AStillCirclesLitPointsLieOnItsRingBehindSimulatedScanners)
{
    ShowGeneratorOptions options = Small(ShowForm::kCoded);
    options.servers = 1;
    options.channelsPerServer = 1;
    options.blankingPeriodS = 0;
    options.stillCircle = true;
    options.pointsPerFrame = 300;
    LLaserPreviewStream stream;
    ASSERT_TRUE(stream.Open(Generate("circle.zyl", options).c_str()));
    auto frame = std::make_unique<LFrame>();
    ASSERT_TRUE(stream.ReadFrame(0, stream.ChannelIndex(0)[0].time, *frame));
    // The preview's graphics pass: positions simulated, its default factors, 4 steps a point.
    std::vector<LFrameOutPoint> points(4096);
    // Four steps a point with the preview's factors; the closest lit point to the centre must
    // still lie within 0.01 of the ring.
    const int32_t n = frame->Render(points.data(), 4096, nullptr, true, true, 1.0f, 0.85f, 1.05f, 1.11f, 4);
    // Starts from 1.0 and keeps the smallest radius of any lit point.
    double nearest = 1.0;
    for (int32_t k = 0; k < n; ++k) {
        const LFrameOutPoint& p = points[size_t(k)];
        if (!p.blank)
            nearest = std::min(nearest, std::hypot(p.x / 32768.0, p.y / 32768.0));
    }
    EXPECT_NEAR(nearest, 0.5, 0.01);
}

// The demo: its fans and its cone turn the fog on, its text and spiral do not, and its first
// picture is a dark hall.
TEST_F(ShowGeneratorTest, TheDemoTurnsTheFogOnForItsBeamsOverADarkHall)
{
    ShowGeneratorOptions options = Small(ShowForm::kCoded);
    options.demo = true;
    options.servers = 1;
    // One server with one channel for each demo part, so stream channel c plays part c.
    options.channelsPerServer = static_cast<int32_t>(DemoPart::kCount);
    options.blankingPeriodS = 0;
    options.bitmaps = 1;
    LLaserPreviewStream stream;
    ASSERT_TRUE(stream.Open(Generate("demo.zyl", options).c_str()));
    const LChanOutParsTable* table = stream.OutputParameters(0);
    ASSERT_TRUE(table);
    // Fog flags in DemoPart order: left fan, right fan and cone on; text and spiral off.
    const bool fog[] = {true, true, true, false, false};
    // Stream channel c is controller channel c mod 4, sub-channel c / 4, as the frames say.
    for (int32_t channel = 0; channel < options.channelsPerServer; ++channel)
        EXPECT_EQ(table->Entry(channel % 4, channel / 4).records[0].fogOn, fog[channel]) << channel;

    ASSERT_EQ(stream.BitmapCount(), 1);
    LLaserPreviewBitmap picture = stream.Bitmap(0);
    // Decodes once to test for emptiness and again to convert; the pixels are then read as 4 bytes
    // each.
    const HImageRef hall = picture.Decode().IsEmpty() ? HImageRef() : picture.Decode()->Convert();
    ASSERT_FALSE(hall.IsEmpty());
    int64_t sum = 0;
    const HMemRef pixels = hall->LockPixels();
    for (int32_t y = 0; y < hall->Height(); ++y) {
        const auto* row =
            static_cast<const uint8_t*>(pixels.GetData()) + static_cast<int64_t>(y) * hall->Pitch();
        for (int32_t x = 0; x < hall->Width(); ++x)
            sum += std::max({row[4 * x], row[4 * x + 1], row[4 * x + 2]});
    }
    // The mean brightness must lie between 4 and 48 out of 255: dark, but not black.
    const int64_t mean = sum / (int64_t{hall->Width()} * hall->Height());
    EXPECT_GT(mean, 4);
    EXPECT_LT(mean, 48);
}

TEST_F(ShowGeneratorTest, OptionsOutsideTheirRangesAreRefused)
{
    ShowGeneratorOptions tooWide = Small(ShowForm::kRaw);
    // Each set breaks one range: 5 x 8 = 40 stream channels over the 32 allowed, zero duration, 5
    // pictures over 4, quality 101.
    tooWide.servers = 5;
    tooWide.channelsPerServer = 8;
    ShowGeneratorOptions noTime = Small(ShowForm::kRaw);
    noTime.durationUs = 0;
    ShowGeneratorOptions tooManyPictures = Small(ShowForm::kRaw);
    tooManyPictures.bitmaps = 5;
    ShowGeneratorOptions beyondBest = Small(ShowForm::kCoded);
    beyondBest.quality = 101;
    for (const ShowGeneratorOptions& options : {tooWide, noTime, tooManyPictures, beyondBest}) {
        const std::string path = folder_.File("bad.zyl");
        EXPECT_EQ(GenerateShow(path.c_str(), options).ErrorText(), "Invalid show generator options!");
        // A refused call must leave no file behind.
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

} // namespace

namespace {

TEST_F(ShowGeneratorTest, NumberedFramesAndCountingRawSoundRecordedAfterThem)
{
    // Streamable form, because raw sound is allowed only in forms that are not converted. At 8,000
    // Hz one second is 8,000 sample frames of 4 bytes.
    ShowGeneratorOptions options = Small(ShowForm::kStreamable);
    options.servers = 1;
    options.channelsPerServer = 2;
    options.numbered = true;
    options.sound = options.rawSound = options.soundAfterFrames = true;
    options.soundRate = 8000;
    LLaserPreviewStream stream;
    ASSERT_TRUE(stream.Open(Generate("numbered.zyl", options).c_str()));

    // Sample frame k holds k + 1 as one little-endian 32-bit value; 1 s at 8,000 Hz.
    EXPECT_EQ(stream.TotalSoundBytes(), 8000 * 4);
    unsigned char bytes[8] = {};
    // Byte offset 4 x 299 is sample frame 299, which holds 300 (0x012C, little-endian 44, 1, 0,
    // 0); frame 300 holds 301, giving 45, 1, 0, 0.
    ASSERT_EQ(stream.ReadSound(4 * 299, bytes, 8), 8);
    const unsigned char expected[8] = {44, 1, 0, 0, 45, 1, 0, 0};
    EXPECT_TRUE(std::equal(bytes, bytes + 8, expected));

    // Frame n of each channel at first + n x 10 ms (in whole 48 µs steps), starting at X = n.
    for (int32_t channel = 0; channel < 2; ++channel) {
        for (const int32_t n : {0, 1, 37, 99}) {
            LFrame frame;
            // Reads 48 µs past frame n's nominal time, one step inside the frame.
            ASSERT_TRUE(stream.ReadFrame(channel, stream.FirstTime() + n * 10000 + 48, frame));
            LFrameStats stats;
            frame.GetStats(stats);
            // Frame times are kept in whole 48 µs steps. For n = 1 with a first time of
            // 3,600,000,000: 3,600,010,000 / 48 x 48 = 3,600,009,984.
            EXPECT_EQ(stats.firstTime, (stream.FirstTime() + n * 10000) / 48 * 48);
            std::vector<LFrameOutPoint> points(64);
            ASSERT_GT(frame.Render(points.data(), 64, nullptr, false, false, 1.0f, 1.0f, 1.0f, 1.0f, 1), 0);
            // Frame n's first point sits at laser X = n.
            EXPECT_EQ(points[0].x, n);
        }
    }
    // The sound comes after every frame in the file (the closing NIL entry follows when the
    // recording closes).
    const ShowIndexArray& frames = stream.ChannelIndex(0);
    // One second of 10 ms frames gives entries for frames 0 through 100.
    ASSERT_EQ(frames.Count(), 101);
    // The sound's first index entry lies past frame 99's position, so the sound was written after
    // the frames.
    EXPECT_GT(stream.SoundIndex()[0].position, frames[99].position);
}

TEST_F(ShowGeneratorTest, RawSoundIsRefusedWhereTheConverterWouldDecodeIt)
{
    ShowGeneratorOptions options = Small(ShowForm::kCoded);
    options.sound = options.rawSound = true;
    // The coded form is converted, so raw sound must be refused.
    EXPECT_TRUE(GenerateShow(folder_.File("coded.zyl").c_str(), options).Failed());
}

} // namespace
