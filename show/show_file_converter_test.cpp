/*
 * Tests of the show converter, run on small shows recorded into a temporary folder with a fixed
 * cipher start value. Each test converts, either in place or to a separate output, then reopens
 * the result with the fixture's LLaserPreviewStream to check indexes, frame marks, codec tables,
 * sound bytes, bitmaps and user data. A test that converts the same path again closes the stream
 * first. Together they cover duplicate dropping, frame-rate thinning, an exact uncoded byte
 * layout, extreme times, sound interleaving, failures that leave files untouched, user abort and
 * conversion when a recording closes.
 */
#include "show/show_file_converter.h"

#include "show/ogg_vorbis_stream.h"
#include "show/test_support/memory_ogg_source.h"
#include "show/test_support/show_test_support.h"
#include "tools/ogg_vorbis_encoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace show_test;

// Frame times are in microseconds, as the byte test's 100,000 us NIL spacing shows.
constexpr int64_t kSecond = 1000000;

// The output path stays empty, so the result replaces the input. The start value is fixed so the
// written bytes are reproducible, which the byte-exact test relies on. All other options keep
// their header defaults: compressing and removing duplicates.
ShowConvertOptions Options(const std::string& input)
{
    ShowConvertOptions options;
    options.inputPath = input.c_str();
    options.startValue = [] { return kStartValue; };
    return options;
}

// Counts every entry directly in the folder, without recursing. Tests use it to show that no
// temporary or partial file is left behind.
int32_t FilesIn(const TempFolder& folder)
{
    int32_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++n;
    return n;
}

class ShowFileConverterTest : public ::testing::Test
{
  protected:
    void Open(const std::string& path)
    {
        // Inside a helper, a failing ASSERT returns only from the helper, so later checks in the
        // test still run against a closed stream.
        ASSERT_TRUE(stream_.Open(path.c_str())) << stream_.GetError().ErrorText().CStr();
    }

    // Returns the mark of the frame the reader shows at that time, or -2 when no frame can be
    // read. The marks used here are all positive, so a failed read cannot pass as a match.
    int32_t MarkAt(int32_t channel, int64_t time)
    {
        LFrame frame;
        return stream_.ReadFrame(channel, time, frame) ? MarkOf(frame) : -2;
    }

    TempFolder folder_;
    LLaserPreviewStream stream_;
};

// Ten identical frames 40,000 us apart collapse into the first, which then stays on screen until
// the differing frame.
TEST_F(ShowFileConverterTest, RepeatedFramesAreDroppedAndTheKeptOneLasts)
{
    const std::string path = folder_.File("show.zyl");
    const auto same = PointsFrame(5);
    const auto other = PointsFrame(6);
    ASSERT_TRUE(RecordShowFile(path, [&](LLaserPreviewStream& s) {
        for (int32_t i = 0; i < 10; ++i)
            s.WriteFrame(0, 0, kHour + i * 40000, same.get(), 0, 0);
        s.WriteFrame(0, 0, kHour + 400000, other.get(), 0, 0);
    }));
    ASSERT_FALSE(ShowFileConverter(Options(path)).Failed());
    Open(path);
    const ShowIndexArray& index = stream_.ChannelIndex(0);
    ASSERT_EQ(index.Count(), 3); // the first frame, the other one and the closing NIL
    EXPECT_EQ(index[0].time, kHour);
    EXPECT_EQ(index[1].time, kHour + 400000);
    // 360000 is the tenth copy's time (9 * 40000), so the kept first copy must cover every dropped
    // one.
    EXPECT_EQ(MarkAt(0, kHour + 360000), 5);
    EXPECT_EQ(MarkAt(0, kHour + 400000), 6);
    EXPECT_TRUE(stream_.Codec().HasTables());
    // A data start at or after the index position means the index precedes the data.
    EXPECT_GE(stream_.DataStart(), stream_.IndexPosition());
}

TEST_F(ShowFileConverterTest, ATinyShowConvertsToTheseBytes)
{
    // Uncoded, so that every byte follows from the layout: a repeated frame is dropped, frames
    // go in time order (equal times by input position), the index moves in front of the data.
    const std::string path = folder_.File("tiny.zyl");
    const auto a = frame_test::MakeFrame({0x11});
    const auto b = frame_test::MakeFrame({0x22, 0x33});
    ASSERT_TRUE(RecordShowFile(path, [&](LLaserPreviewStream& s) {
        s.WriteFrame(0, 0, kHour, a.get(), 0, 0);
        s.WriteFrame(0, 1, kHour, b.get(), 0, 0);
        // This repeat of a on channel 0 is dropped, yet it still fixes where channel 0's closing
        // NIL falls, as the index bytes below show.
        s.WriteFrame(0, 0, kHour + 40000, a.get(), 0, 0);
    }));
    ShowConvertOptions options = Options(path);
    options.compress = false;
    ASSERT_FALSE(ShowFileConverter(options).Failed());
    const XAString file = ReadFileBytes(path);
    // These first eight bytes are compared as stored. The rest is compared only after
    // DecipherBody, which is why Options fixes the start value.
    const uint8_t prefix[] = {'Z', 'Y', 'L', 0, 2, 0, 0, 0};
    ASSERT_GT(file.Length(), static_cast<int32_t>(sizeof prefix));
    EXPECT_EQ(0, std::memcmp(file.CStr(), prefix, sizeof prefix));
    // clang-format off
    const uint8_t body[] = {
        0, 0, 0, 42,                                  // index position: right after the header
        0, 0, 0, 0, 0xD6, 0x93, 0xA4, 0,              // first and last time, as in the input
        0, 0, 0, 0, 0xD6, 0x93, 0xA4, 0,
        1, 0,                                         // version 1, oldest reader 0
        0, 0, 0, 42, 0, 0, 0, 99,                     // body start, index end
        0, 0, 0, 99, 0, 0, 0, 117, 0, 0, 0, 117,      // data start, data end, file end
        3, 0, 0, 2,                                   // stream channel 0 (server 0), last a NIL
        0, 0, 0, 99, 0, 0, 0, 0, 0xD6, 0x93, 0xA4, 0, //   a
        0, 0, 0, 116, 0, 0, 0, 0, 0xD6, 0x95, 0xC6, 0xE0, // its NIL, 100,000 us after the repeat
        3, 0, 1, 2,                                   // stream channel 1
        0, 0, 0, 105, 0, 0, 0, 0, 0xD6, 0x93, 0xA4, 0, //  b
        0, 0, 0, 115, 0, 0, 0, 0, 0xD6, 0x95, 0x2A, 0xA0, // its NIL
        0,                                            // end of the index
        2, 1, 0, 0, 0, 0x11,                          // a at 99
        2, 2, 0, 0, 0, 0x22, 0, 0, 0, 0x33,           // b at 105 (same time, later in the input)
        3,                                            // channel 1's NIL at 115 comes first
        3};                                           // channel 0's NIL at 116
    // clang-format on
    const XAString plain = DecipherBody(file);
    // The length is checked first so that the byte loop stays inside body. Each mismatch reports
    // its offset.
    ASSERT_EQ(plain.Length(), static_cast<int32_t>(sizeof body));
    for (int32_t i = 0; i < plain.Length(); ++i)
        EXPECT_EQ(static_cast<uint8_t>(plain.CStr()[i]), body[i]) << "byte " << i;
}

// 2001 frames 10,000 us apart span 20 s. Duplicate removal is off, so only the frame-rate pass
// drops frames. A limit of 0 is expected to thin to the same 10 s spacing as 0.1.
TEST_F(ShowFileConverterTest, FrameRatePassKeepsFirstAndLast)
{
    struct Case
    {
        float limit;
        int64_t spacing;
    };
    const Case cases[] = {{20.0f, 50000}, {0.1f, 10 * kSecond}, {0.0f, 10 * kSecond}};
    for (const Case& c : cases) {
        const std::string path = folder_.File("fps.zyl");
        ASSERT_TRUE(RecordShowFile(path, [&](LLaserPreviewStream& s) {
            for (int32_t i = 0; i <= 2000; ++i) {
                // Frames i and i + 1000 share a mark but are never neighbours, so no two adjacent
                // frames are alike.
                const auto frame = PointsFrame(i % 1000 + 1);
                s.WriteFrame(0, 0, kHour + i * 10000, frame.get(), 0, 0);
            }
        }));
        ShowConvertOptions options = Options(path);
        options.reduceFrameRate = true;
        options.frameRateLimit = c.limit;
        options.removeDuplicates = false;
        ASSERT_FALSE(ShowFileConverter(options).Failed());
        Open(path);
        const ShowIndexArray& index = stream_.ChannelIndex(0);
        // The closing NIL came after the thinning.
        ASSERT_GE(index.Count(), 3);
        EXPECT_EQ(index[0].time, kHour);
        EXPECT_EQ(index[index.Count() - 2].time, kHour + 20 * kSecond);
        // The check covers entries two apart, from index 1 up to the last frame and never the NIL.
        // A single gap may be shorter, but any two consecutive gaps must add up to the spacing.
        for (int32_t i = 1; i + 2 < index.Count(); ++i)
            EXPECT_GE(index[i + 1].time - index[i - 1].time, c.spacing) << c.limit << " at " << i;
        // Count() - 2 is the number of gaps between kept frames. At 20 fps the expected count is
        // 400 with tolerance 202; at a 10 s spacing it is 2 with tolerance 3.
        const int64_t expected = 20 * kSecond / c.spacing;
        EXPECT_NEAR(index.Count() - 2, expected, expected / 2 + 2) << c.limit;
        stream_.Close();
    }
}

// Frame times are the file's to choose: frames at both ends of the 64-bit range are recorded,
// thinned and closed without the spacing or the closing NIL overflowing. (The streamable index
// keeps times in a compact form that cannot hold such times exactly.)
TEST_F(ShowFileConverterTest, FramesAtTheEndsOfTimeConvert)
{
    const int64_t times[] = {INT64_MIN + 1, -1, INT64_MAX - 1};
    const std::string path = folder_.File("ends.zyl");
    ASSERT_TRUE(RecordShowFile(path, [&](LLaserPreviewStream& s) {
        for (int32_t i = 0; i < 3; ++i) {
            const auto frame = PointsFrame(i + 1);
            s.WriteFrame(0, 0, times[i], frame.get(), 0, 0);
        }
    }));
    ShowConvertOptions options = Options(path);
    options.reduceFrameRate = true;
    options.frameRateLimit = 20.0f;
    ASSERT_FALSE(ShowFileConverter(options).Failed());
    Open(path);
    // Each gap here is close to 2^63 us, so none of the three frames is thinned.
    EXPECT_EQ(stream_.ChannelIndex(0).Count(), 4) << "three frames and the closing NIL";
}

TEST_F(ShowFileConverterTest, CodedInputKeepsItsWidthsWithoutCompress)
{
    const std::string path = folder_.File("coded.zyl");
    ASSERT_TRUE(RecordShowFile(path, [&](LLaserPreviewStream& s) {
        for (int32_t i = 0; i < 20; ++i) {
            const auto frame = PointsFrame(100 + i * 300, 50);
            s.WriteFrame(0, 0, kHour + i * 40000, frame.get(), 0, 0);
        }
    }));
    ShowConvertOptions first = Options(path);
    // The first pass codes the frames with tables at quality 60.
    first.quality = 60;
    ASSERT_FALSE(ShowFileConverter(first).Failed());
    // The second pass neither codes nor drops frames, so the tables and the 8-bit XY width from
    // the first pass must carry over. The 21 entries are 20 frames plus the NIL.
    ShowConvertOptions again = Options(path);
    again.compress = false;
    again.removeDuplicates = false;
    ASSERT_FALSE(ShowFileConverter(again).Failed());
    Open(path);
    EXPECT_TRUE(stream_.Codec().HasTables());
    EXPECT_EQ(stream_.Codec().XYBits(), 8);
    EXPECT_EQ(stream_.ChannelIndex(0).Count(), 21);
    LFrame frame;
    // The last frame must still decode into points through the carried-over tables.
    EXPECT_TRUE(stream_.ReadFrame(0, kHour + 19 * 40000, frame));
    EXPECT_GT(frame.count, 0);
}

TEST_F(ShowFileConverterTest, UncodedConversionWritesPlainFramesInTimeOrder)
{
    const std::string path = folder_.File("order.zyl");
    const auto a = PointsFrame(1);
    const auto b = PointsFrame(2);
    ASSERT_TRUE(RecordShowFile(path, [&](LLaserPreviewStream& s) {
        s.WriteFrame(0, 0, kHour, a.get(), 0, 0);
        s.WriteFrame(0, 1, kHour, b.get(), 0, 0);
        // At kHour + kSecond, channel 1 is written before channel 0, so input order here is the
        // reverse of channel order.
        s.WriteFrame(0, 1, kHour + kSecond, a.get(), 0, 0);
        s.WriteFrame(0, 0, kHour + kSecond, b.get(), 0, 0);
        // Arriving late: earlier in time, later in the file.
        s.WriteFrame(0, 2, kHour + 500000, a.get(), 0, 0);
    }));
    ShowConvertOptions options = Options(path);
    options.compress = false;
    options.removeDuplicates = false;
    ASSERT_FALSE(ShowFileConverter(options).Failed());
    Open(path);
    EXPECT_FALSE(stream_.Codec().HasTables());
    const ShowIndexArray& zero = stream_.ChannelIndex(0);
    const ShowIndexArray& one = stream_.ChannelIndex(1);
    const ShowIndexArray& two = stream_.ChannelIndex(2);
    // Equal times go in the order of the input's file positions, and time comes first.
    EXPECT_LT(zero[0].position, one[0].position);
    EXPECT_LT(one[0].position, two[0].position);
    EXPECT_LT(two[0].position, one[1].position);
    EXPECT_LT(one[1].position, zero[1].position);
    EXPECT_EQ(MarkAt(0, kHour + kSecond), 2);
    EXPECT_EQ(MarkAt(1, kHour + kSecond), 1);
    EXPECT_EQ(MarkAt(2, kHour + 500000), 1);
}

TEST_F(ShowFileConverterTest, MoreThanEightStreamChannelsSurvive)
{
    const std::string path = folder_.File("wide.zyl");
    ASSERT_TRUE(RecordShowFile(path, [&](LLaserPreviewStream& s) {
        for (int32_t pair = 0; pair < 20; ++pair) {
            // pair / 8 puts channels 0–7 on server 0, 8–15 on server 1 and 16–19 on server 2. The
            // reader's channel c must report server c / 8.
            const auto frame = PointsFrame(pair + 1, 4, pair % 4, pair / 4);
            s.WriteFrame(pair / 8, pair % 8, kHour + pair * 1000, frame.get(), 0, 0);
        }
    }));
    ASSERT_FALSE(ShowFileConverter(Options(path)).Failed());
    Open(path);
    ASSERT_EQ(stream_.StreamChannelCount(), 20);
    for (int32_t c = 0; c < 20; ++c) {
        EXPECT_EQ(stream_.ChannelServer(c), c / 8);
        EXPECT_EQ(MarkAt(c, kHour + c * 1000), c + 1);
    }
}

TEST_F(ShowFileConverterTest, OnlyTheOutputChannelsInUseKeepTheirParameters)
{
    const std::string path = folder_.File("pars.zyl");
    ASSERT_TRUE(RecordShowFile(path, [&](LLaserPreviewStream& s) {
        LChanOutParsPair pair(true);
        pair.records[0].sizeX = 0.25f;
        s.StoreParameterRecord(2, 1, 3, pair);
        const auto frame = PointsFrame(9, 4, 1, 3);
        s.WriteFrame(2, 0, kHour, frame.get(), 0, 0);
        s.AddBitmap(TestBitmap("b.bmp", 0), 1);
        s.SetUserData(0, "settings");
        s.SetUserData(2, "old");
    }));
    ShowConvertOptions options = Options(path);
    // Setting four slots brings the new block for slot 1 and the delete for slot 2 within reach.
    // Slot 0 has neither, so its old block must survive.
    options.userDataSlots = 4;
    options.newUserData[1] = "new";
    options.deleteUserData[2] = true;
    options.bitmapsToAdd.push_back(TestBitmap("c.bmp", 50));
    ASSERT_FALSE(ShowFileConverter(options).Failed());
    Open(path);
    const LLaserPreviewStream::PresenceBlock* presence = stream_.OutputPresence(2);
    ASSERT_NE(presence, nullptr);
    for (int32_t i = 0; i < 64; ++i)
        EXPECT_EQ((*presence)[i], i == 1 * 16 + 3 ? 1 : 0) << i;
    EXPECT_EQ(stream_.OutputParameters(2)->Entry(1, 3).records[0].sizeX, 0.25f);
    // dropBitmaps is off, so the recorded b.bmp stays first and the added c.bmp is appended after
    // it.
    EXPECT_EQ(stream_.BitmapCount(), 2);
    EXPECT_EQ(stream_.Bitmap(0).Name(), "b.bmp");
    EXPECT_EQ(stream_.Bitmap(1).Name(), "c.bmp");
    EXPECT_EQ(stream_.UserData(0), "settings");
    EXPECT_EQ(stream_.UserData(1), "new");
    EXPECT_TRUE(stream_.UserData(2).IsEmpty());
}

// Play time of the first bytes of an Ogg Vorbis stream.
int64_t PlayTimeOf(const std::vector<uint8_t>& sound, int64_t bytes)
{
    // The decoder sees only the first bytes bytes of the sound. Being unseekable, it cannot look
    // past them.
    MemoryOggSource source(std::vector<uint8_t>(sound.begin(), sound.begin() + bytes));
    source.SetSeekable(false);
    LOggVorbisStream decoder;
    // A prefix too short to open counts as a play time of 0.
    if (!decoder.Open(&source))
        return 0;
    std::vector<char> pcm(65536);
    bool changed = false;
    // The loop drains everything the prefix decodes to. Stream changes reported through changed
    // are ignored.
    while (decoder.Read(pcm.data(), static_cast<int32_t>(pcm.size()), changed) > 0) {
    }
    // The time reached is compared with frame offsets in microseconds by the caller.
    return decoder.TellTime();
}

TEST_F(ShowFileConverterTest, SoundRunsAboutFiveSecondsAheadOfTheFrames)
{
    constexpr int32_t kRate = 22050;
    // 30 s of stereo tone at 22050 Hz, longer than the 25 s of frames, so sound remains to lead
    // every frame checked.
    const std::vector<uint8_t> sound = EncodeOggVorbis(2, kRate, 30 * kRate, Tones({440.0, 660.0}, kRate));
    const std::string path = folder_.File("sound.zyl");
    ASSERT_TRUE(RecordShowFile(path, [&](LLaserPreviewStream& s) {
        s.AddSound(0, sound.data(), static_cast<int32_t>(sound.size()));
        for (int32_t i = 0; i <= 25; ++i) {
            const auto frame = PointsFrame(i + 1);
            s.WriteFrame(0, 0, kHour + i * kSecond, frame.get(), 0, 0);
        }
        s.SetTimes(kHour, kHour + 25 * kSecond);
    }));
    ASSERT_FALSE(ShowFileConverter(Options(path)).Failed());
    Open(path);
    // The sound must come back byte for byte, however it was split into chunks.
    ASSERT_EQ(stream_.TotalSoundBytes(), static_cast<int32_t>(sound.size()));
    std::vector<uint8_t> back(sound.size());
    ASSERT_EQ(stream_.ReadSound(0, back.data(), static_cast<int32_t>(back.size())),
              static_cast<int32_t>(back.size()));
    EXPECT_EQ(back, sound);

    const ShowIndexArray& frames = stream_.ChannelIndex(0);
    const ShowIndexArray& chunks = stream_.SoundIndex();
    // For frames at 2, 10 and 18 s, count the sound bytes stored before the frame. Each chunk's
    // time field is used as its byte offset into the sound, plus one chunk, capped at the total.
    // Decoding that many bytes must play 4–8 s past the frame's time.
    for (int32_t second : {2, 10, 18}) {
        const int32_t framePosition = frames[second].position;
        int64_t before = 0;
        for (int32_t i = 0; i < chunks.Count() && chunks[i].position < framePosition; ++i)
            before =
                std::min<int64_t>(chunks[i].time + ShowFile::kSoundChunkBytes, stream_.TotalSoundBytes());
        const int64_t ahead = PlayTimeOf(sound, before) - second * kSecond;
        EXPECT_GE(ahead, 4 * kSecond) << second;
        EXPECT_LE(ahead, 8 * kSecond) << second;
    }
}

TEST_F(ShowFileConverterTest, SoundCanBeReplacedOrRemoved)
{
    constexpr int32_t kRate = 8000;
    const std::vector<uint8_t> sound = EncodeOggVorbis(1, kRate, 2 * kRate, Tones({300.0}, kRate));
    const std::string soundPath = folder_.File("new.ogg");
    std::ofstream(soundPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(sound.data()), static_cast<std::streamsize>(sound.size()));
    const std::string path = folder_.File("replace.zyl");
    const auto frame = PointsFrame(1);
    ASSERT_TRUE(RecordShowFile(path, [&](LLaserPreviewStream& s) {
        // Sixteen bytes that are not Ogg: the replacement must not need to read them.
        s.AddSound(0, "not sound at all", 16);
        s.WriteFrame(0, 0, kHour, frame.get(), 0, 0);
    }));
    ShowConvertOptions options = Options(path);
    options.changeSound = true;
    options.newSoundFile = soundPath.c_str();
    ASSERT_FALSE(ShowFileConverter(options).Failed());
    Open(path);
    EXPECT_EQ(stream_.TotalSoundBytes(), static_cast<int32_t>(sound.size()));
    stream_.Close();

    // changeSound stays set, and an empty file name removes the sound.
    options.newSoundFile = XAString();
    ASSERT_FALSE(ShowFileConverter(options).Failed());
    Open(path);
    EXPECT_EQ(stream_.TotalSoundBytes(), 0);
    // Only new.ogg and replace.zyl may remain after both conversions.
    EXPECT_EQ(FilesIn(folder_), 2);
}

TEST_F(ShowFileConverterTest, FailuresLeaveTheOutputAsItWas)
{
    const std::string output = folder_.File("out.zyl");
    std::ofstream(output) << "precious";
    const std::string input = folder_.File("in.zyl");

    // A broken-off recording has no index.
    FakeClock clock;
    {
        // OnFrame followed by Close(true) gives a recording without an index, which the converter
        // rejects before writing anything.
        LLaserPreviewStream recording;
        MakeDeterministic(recording, &clock);
        ASSERT_TRUE(recording.Create(input.c_str()));
        const auto frame = PointsFrame(1);
        recording.OnFrame(0, 0, frame.get(), 0, 0);
        recording.Close(true);
    }
    ShowConvertOptions options = Options(input);
    options.outputPath = output.c_str();
    const CError broken = ShowFileConverter(options);
    EXPECT_EQ(broken.ErrorText(), "Invalid Zyl file!");

    // A frame record that cannot be read fails the conversion half-way.
    ASSERT_TRUE(RecordShowFile(input, [&](LLaserPreviewStream& s) {
        const auto frame = PointsFrame(1);
        s.WriteFrame(0, 0, kHour, frame.get(), 0, 0);
        // Moving every record position up by 1 << 20 makes the frame's record point past the end
        // of the file. The failure therefore comes while the output is being written.
        s.ShiftAllPositions(1 << 20, 0, INT32_MAX); // the record lies beyond the file
    }));
    const CError unreadable = ShowFileConverter(options);
    EXPECT_EQ(unreadable.ErrorText(), XAString::Format("Error while creating '%s'!", output.c_str()));
    // The failed write must not touch out.zyl or leave a temporary file, hence the two files
    // counted next.
    EXPECT_EQ(ReadFileBytes(output), "precious");
    EXPECT_EQ(FilesIn(folder_), 2);

    // A missing input fails too, and must likewise leave the output alone.
    options.inputPath = folder_.File("missing.zyl").c_str();
    EXPECT_TRUE(ShowFileConverter(options).Failed());
    EXPECT_EQ(ReadFileBytes(output), "precious");

    // An output that did not exist is not created by a failed conversion.
    options.inputPath = input.c_str();
    options.outputPath = folder_.File("new.zyl").c_str();
    EXPECT_TRUE(ShowFileConverter(options).Failed());
    EXPECT_FALSE(std::filesystem::exists(folder_.File("new.zyl")));
    EXPECT_EQ(FilesIn(folder_), 2);
}

TEST_F(ShowFileConverterTest, MakeShowStreamableLeavesAStreamableShowAlone)
{
    const std::string path = folder_.File("s.zyl");
    const auto frame = PointsFrame(3);
    ASSERT_TRUE(RecordShowFile(path, [&](LLaserPreviewStream& s) {
        for (int32_t i = 0; i < 5; ++i)
            s.WriteFrame(0, 0, kHour + i * kSecond, frame.get(), 0, 0);
        s.AddSound(0, "0123456789", 10);
    }));
    const XAString raw = ReadFileBytes(path);
    ASSERT_FALSE(
        MakeShowStreamable(nullptr, 0, 1, path.c_str(), nullptr, [] { return kStartValue; }).Failed());
    const XAString streamable = ReadFileBytes(path);
    EXPECT_EQ(streamable.Length(), raw.Length());
    // The second call has no fixed start value, yet the file must stay byte-identical, because a
    // streamable show is left as it is.
    ASSERT_FALSE(MakeShowStreamable(nullptr, 0, 1, path.c_str(), nullptr).Failed());
    EXPECT_EQ(ReadFileBytes(path), streamable);

    Open(path);
    // The index starts right after the header, and the data right after the index.
    EXPECT_EQ(stream_.IndexPosition(), stream_.BodyStart());
    EXPECT_EQ(stream_.DataStart(), stream_.IndexEnd());
    EXPECT_EQ(MarkAt(0, kHour + 4 * kSecond), 3);
    char sound[10];
    EXPECT_EQ(stream_.ReadSound(0, sound, 10), 10);
    EXPECT_EQ(0, std::memcmp(sound, "0123456789", 10));
}

class AbortingProgress : public LShowConvertProgress
{
  public:
    bool OnConvertProgress(const char* text, float fraction) override
    {
        texts.push_back(text);
        // Allows the first two reports and refuses the third. The test then expects exactly three
        // texts, so the converter must stop at the refusal.
        return texts.size() < 3;
    }
    std::vector<std::string> texts;
};

TEST_F(ShowFileConverterTest, AReceiverCanAbort)
{
    const std::string path = folder_.File("a.zyl");
    const auto frame = PointsFrame(3);
    ASSERT_TRUE(
        RecordShowFile(path, [&](LLaserPreviewStream& s) { s.WriteFrame(0, 0, kHour, frame.get(), 0, 0); }));
    const XAString before = ReadFileBytes(path);
    AbortingProgress progress;
    ShowConvertOptions options = Options(path);
    options.progress = &progress;
    EXPECT_EQ(ShowFileConverter(options).ErrorText(), "Aborted by user!");
    ASSERT_EQ(progress.texts.size(), 3u);
    EXPECT_EQ(progress.texts[0], "Compressing...");
    EXPECT_EQ(ReadFileBytes(path), before);
}

} // namespace

// Closing a recording converts it only when its recorder gave the conversion.
TEST_F(ShowFileConverterTest, ARecordingIsConvertedWhenClosedOnlyWithItsRecordersConversion)
{
    // Without the conversion, the closed recording keeps uncoded frames with data before the
    // index. With it, the recording gains tables and the index moves in front. The frame reads
    // back either way.
    for (const bool convert : {false, true}) {
        const std::string path = folder_.File(convert ? "converted.zyl" : "recorded.zyl");
        FakeClock clock;
        LLaserPreviewStream recording;
        MakeDeterministic(recording, &clock);
        ASSERT_TRUE(recording.Create(path.c_str()));
        if (convert)
            recording.SetCloseConversion(ConvertRecording);
        const auto frame = PointsFrame(3);
        recording.WriteFrame(0, 0, kHour, frame.get(), 0, 0);
        // Close(false) is what runs the conversion set with SetCloseConversion, so any error it
        // returns comes from the converter.
        ASSERT_TRUE(recording.Close(false)) << recording.GetError().ErrorText().CStr();
        Open(path);
        EXPECT_EQ(stream_.Codec().HasTables(), convert);
        EXPECT_EQ(stream_.DataStart() >= stream_.IndexPosition(), convert);
        EXPECT_EQ(MarkAt(0, kHour), 3);
        stream_.Close();
    }
}
