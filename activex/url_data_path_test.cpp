// The control's feeding over a real download from a loopback server, its transfer pumped by a fake
// environment's timer: what the player gets and what the status says.
#include "activex/url_data_path.h"

#include "activex/control_feeding.h"
#include "activex/test_support/control_test_fixture.h"
#include "foundation/files/test_support/temp_folder.h"
#include "platform/net/test_support/loopback_http_server.h"
#include "platform/ui/test_support/fake_ui_environment.h"
#include "preview/test_support/playback_harness.h"
#include "show/show_file_format.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

UrlDataPath* lastPath = nullptr;

std::unique_ptr<ControlDownload> MakeReachableUrlFeeding(ControlDownloadHost& host)
{
    auto path = std::make_unique<UrlDataPath>();
    lastPath = path.get();
    return std::make_unique<ControlFeeding>(host, std::move(path));
}

// A show's magic, then a pattern.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] =
            i < sizeof ShowFile::kMagic ? ShowFile::kMagic[i] : static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

class UrlFeedingTest : public ControlTest
{
  protected:
    ControlDownloadMaker DownloadMaker() const override { return &MakeReachableUrlFeeding; }

    void SetUp() override
    {
        ControlTest::SetUp();
        path_ = lastPath;
        ShowWindow();
    }

    // Ticks the transfer until done holds or it told its end; a wall-clock guard only ends a hung
    // test.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && ui_.FireTimer(path_->Download(), UrlDownload::kPumpTimerId)) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Serves response at path and lets the control load it until done holds or the transfer ends.
    void LoadUntil(const std::string& path, LoopbackResponse response, const std::function<bool()>& done)
    {
        player_.feedings.clear();
        server_.Serve(path, std::move(response));
        ASSERT_EQ(Put("Url", ZVariant::FromText(server_.Url(path))), S_OK);
        ASSERT_TRUE(PumpUntil(done));
    }
    // The same to the transfer's end.
    void LoadToEnd(const std::string& path, LoopbackResponse response)
    {
        LoadUntil(path, std::move(response), [] { return false; });
    }

    FakeUiEnvironment ui_;
    LoopbackHttpServer server_;
    UrlDataPath* path_ = nullptr;
};

TEST_F(UrlFeedingTest, ThePlayerGetsTheBodyAsItArrivesAndTheStatusSaysWhyALoadFailed)
{
    ASSERT_TRUE(server_.IsRunning());
    const std::string body = Pattern(300000);
    struct Case
    {
        const char* name;
        LoopbackResponse response;
        // The bytes of the final feed; none when nothing arrived.
        size_t fed;
        // Words of the status text after the end; empty: no status.
        const char* status;
    } cases[] = {
        {"whole", {.body = body, .step = 8192, .pauseMs = 1}, body.size(), ""},
        {"cut",
         {.body = body, .declaredLength = 400000, .step = 8192, .pauseMs = 1},
         body.size(),
         "partial file"},
        {"missing", {.body = "no such show", .status = 404}, 0, "answered 404"},
        // A length beyond the largest show ends the transfer at the headers.
        {"huge", {.body = body.substr(0, 1000), .declaredLength = int64_t{1} << 40}, 0, "a show may have"},
        // Bytes that are no show, without end: the transfer ends at its first bytes.
        {"garbage",
         {.body = body.substr(4, 65536), .declareLength = false, .endless = true},
         0,
         "Invalid Zyl file!"},
    };
    // Were the garbage kept, the transfer would end here, saying so, and not at the largest show.
    UrlDownloadLimits limits;
    limits.maxBytes = static_cast<int64_t>(16 * body.size());
    path_->Download().SetLimits(limits);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/") + c.name + ".zyl";
        ASSERT_NO_FATAL_FAILURE(LoadToEnd(path, std::move(c.response)));

        const std::string status(player_.statusText.View());
        if (*c.status == '\0') {
            EXPECT_EQ(status, "");
        } else {
            EXPECT_NE(status.find(c.status), std::string::npos) << status;
            EXPECT_NE(status.find(server_.Url(path)), std::string::npos) << status;
        }
        if (c.fed == 0) {
            EXPECT_TRUE(player_.feedings.empty());
            continue;
        }
        ASSERT_GE(player_.feedings.size(), 2u);
        EXPECT_EQ(player_.feedings.front().call, "Open");
        EXPECT_EQ(std::string(player_.feedings.front().name.View()), c.name + std::string(".zyl"));
        EXPECT_TRUE(player_.feedings.back().final);
        EXPECT_EQ(player_.feedings.back().bytes, body.substr(0, c.fed));
        EXPECT_EQ(Get("Loaded"), ZVariant::FromR4(100));
    }
}

// A server that sends more than the show, without end or with a length that counts the rest, or
// that sends the show and then holds the rest back or cuts the connection short of the length it
// declared: the transfer ends where the show's header says the show ends, and the show loads whole
// without the rest, as if the server had sent no more.
TEST_F(UrlFeedingTest, BytesPastTheShowsEndAreNotWaitedFor)
{
    ASSERT_TRUE(server_.IsRunning());
    TempFolder folder("zyl_url_feeding");
    const std::string show =
        ReadFileBytes(MakeHarnessShow(folder.Path().string(), "show.zyl", {.seconds = 2, .sound = false}));
    ASSERT_FALSE(show.empty());
    struct Case
    {
        const char* name;
        LoopbackResponse response;
    } cases[] = {
        // The show again and again.
        {"endless", {.body = show, .declareLength = false, .endless = true}},
        {"declared", {.body = show + Pattern(65536), .step = 8192}},
        // The rest would come only after the stall time-out.
        {"stalled", {.body = show + Pattern(65536), .stallAfter = show.size()}},
        {"cut-short", {.body = show, .declaredLength = static_cast<int64_t>(show.size()) + 65536}},
    };
    // Were the rest kept, the transfer would end here, saying so, and not at the largest show.
    UrlDownloadLimits limits;
    limits.maxBytes = static_cast<int64_t>(16 * show.size());
    path_->Download().SetLimits(limits);
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/") + c.name + ".zyl";
        // Once the player has the whole show there is nothing left to wait for.
        ASSERT_NO_FATAL_FAILURE(LoadUntil(path, std::move(c.response), [this, &show] {
            return !player_.feedings.empty() &&
                   player_.feedings.back().size >= static_cast<int32_t>(show.size());
        }));
        EXPECT_FALSE(path_->Download().IsOpen()) << "the transfer goes on past the show";
        EXPECT_EQ(std::string(player_.statusText.View()), "");
        ASSERT_FALSE(player_.feedings.empty());
        EXPECT_TRUE(player_.feedings.back().final);
        EXPECT_TRUE(player_.feedings.back().bytes == show);
        EXPECT_EQ(Get("Loaded"), ZVariant::FromR4(100));
    }
}

// A server that answers and then sends nothing leaves no black control without a word: the status
// says that the show loads, as while a slow body comes, with a length or without one.
TEST_F(UrlFeedingTest, AnAnswerWhoseBodyDoesNotComeSaysLoading)
{
    ASSERT_TRUE(server_.IsRunning());
    struct Case
    {
        const char* path;
        bool declareLength;
        const char* status;
    } cases[] = {
        {"/stalled.zyl", true, "Loading 0K of 0.3M (0.0%)"},
        {"/stalled-unknown.zyl", false, "Loading 0K of 0.0M (0.0%)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server_.Serve(c.path, {.body = Pattern(300000), .declareLength = c.declareLength, .stallAfter = 0});
        ASSERT_EQ(Put("Url", ZVariant::FromText(server_.Url(c.path))), S_OK);
        ASSERT_TRUE(PumpUntil([this] { return !player_.statusText.IsEmpty(); }));
        EXPECT_EQ(std::string(player_.statusText.View()), c.status);
        EXPECT_TRUE(player_.feedings.empty());
    }
}

} // namespace
