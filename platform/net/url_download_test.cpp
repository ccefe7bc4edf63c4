// Downloads from a loopback HTTP server and from files, pumped by a fake environment's timer.
#include "platform/net/url_download.h"

#include "foundation/archives/archive_xstring.h"
#include "foundation/files/test_support/temp_folder.h"
#include "foundation/tasks/test_support/fake_time_source.h"
#include "platform/net/test_support/loopback_http_server.h"
#include "platform/ui/test_support/fake_ui_environment.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Drives UrlDownload against a loopback HTTP server and temporary files, firing the pump timer
// through a fake UI environment and moving a fake clock to test the stall limit. Recorder stores
// each notification as an Event and can run a hook after each data notification, so a test can
// take, close, reopen or destroy the download from inside one. Pump fires ticks until a condition
// holds or the timer stops, and on each tick checks that at most one notification was told. Most
// tests replace the recorder per case and reopen the same download_.
struct Event
{
    enum Kind { Data, Progress, Stopped } kind;
    int64_t size = 0;
    uint32_t flags = 0;
    int64_t maximum = 0;
    CError result;
};

class Recorder : public UrlDownloadListener
{
  public:
    // The hook runs after the event is recorded, so an event whose hook closes or destroys the
    // download is still counted.
    void OnDownloadData(int64_t size, uint32_t flags) override
    {
        events.push_back({Event::Data, size, flags, 0, CError()});
        if (onData)
            onData();
    }
    void OnDownloadProgress(int64_t progress, int64_t maximum) override
    {
        events.push_back({Event::Progress, progress, 0, maximum, CError()});
    }
    void OnDownloadStopped(const CError& result) override
    {
        events.push_back({Event::Stopped, 0, 0, 0, result});
        stopped = true;
    }

    // The data events in order, for checking their flags and their growing sizes.
    std::vector<Event> DataEvents() const
    {
        std::vector<Event> data;
        for (const Event& e : events)
            if (e.kind == Event::Data)
                data.push_back(e);
        return data;
    }
    // The first progress event, or null when none was told.
    const Event* Progress() const
    {
        for (const Event& e : events)
            if (e.kind == Event::Progress)
                return &e;
        return nullptr;
    }
    // Used only after PumpToStop, when the stop is the last event told.
    const CError& Result() const { return events.back().result; }

    std::vector<Event> events;
    bool stopped = false;
    // Run after each data notification; tests set it to act from inside one.
    std::function<void()> onData;
};

// Deterministic bytes that do not repeat every 256: byte 1 is 7, and byte 251 is (1757 + 1) & 0xFF
// = 222, so a misplaced chunk shows up in a comparison.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

std::string Bytes(const UrlDownloadBytes& bytes)
{
    // Copies exactly length bytes, since the block may be longer.
    return std::string(bytes.block.CStr(), static_cast<size_t>(bytes.length));
}

class UrlDownloadTest : public ::testing::Test
{
  protected:
    // Ticks until `done` holds; a generous wall-clock guard only ends a hung test.
    bool Pump(const std::function<bool()>& done, int32_t maxTicks = 100000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int32_t i = 0; i < maxTicks && !done(); ++i) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            const size_t before = recorder_.events.size();
            // FireTimer returns false once no timer is set, after the stop or a Close, and the
            // condition then gives the answer.
            if (!ui_.FireTimer(download_, UrlDownload::kPumpTimerId))
                return done();
            // One notification per tick at most.
            EXPECT_LE(recorder_.events.size(), before + 1);
            // Gives the loopback server's thread time to send between ticks.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    bool PumpToStop()
    {
        return Pump([this] { return recorder_.stopped; });
    }
    void Open(const std::string& url, const std::string& base = "")
    {
        download_.Open(url.c_str(), base.c_str(), recorder_);
    }

    FakeUiEnvironment ui_;
    FakeTimeSource clock_{1000000};
    LoopbackHttpServer server_;
    Recorder recorder_;
    // Declared last, so it is destroyed first, while the fake environment, clock and server it
    // used still exist.
    UrlDownload download_;
};

TEST_F(UrlDownloadTest, WholeBodiesArriveWithFirstAndLastFlagsAndTheirDeclaredLength)
{
    // Covers a whole body, one throttled in 8192-byte steps, one with no length (Maximum 0) and an
    // empty one. Each must succeed, stop the timer and tell progress first.
    const std::string body = Pattern(300000);
    struct Case
    {
        const char* name;
        LoopbackResponse response;
        int64_t maximum;
    } cases[] = {
        {"whole", {.body = body}, 300000},
        {"throttled", {.body = body, .step = 8192, .pauseMs = 2}, 300000},
        {"no-length", {.body = body, .declareLength = false, .step = 8192, .pauseMs = 1}, 0},
        {"empty", {.body = ""}, 0},
    };
    ASSERT_TRUE(server_.IsRunning());
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/") + c.name;
        const std::string expected = c.response.body;
        // The body is copied into expected before the response is moved into the server.
        server_.Serve(path, std::move(c.response));
        recorder_ = Recorder();
        Open(server_.Url(path));
        ASSERT_TRUE(PumpToStop());
        EXPECT_FALSE(recorder_.Result().Failed()) << recorder_.Result().Text().CStr();
        EXPECT_FALSE(download_.IsOpen());
        EXPECT_FALSE(ui_.TimerRunning(download_, UrlDownload::kPumpTimerId)) << "no timer without a transfer";
        EXPECT_EQ(download_.Maximum(), c.maximum);
        // The answer is told before its body, with or without a length.
        ASSERT_NE(recorder_.Progress(), nullptr);
        EXPECT_EQ(recorder_.events.front().kind, Event::Progress);
        EXPECT_EQ(recorder_.Progress()->maximum, c.maximum);
        const std::vector<Event> data = recorder_.DataEvents();
        // An empty body tells progress and the stop but no data.
        if (expected.empty()) {
            EXPECT_TRUE(data.empty());
            continue;
        }
        ASSERT_FALSE(data.empty());
        // Only the first data event carries kFirstData (1), only the last carries kLastData (4),
        // and sizes never shrink.
        for (size_t i = 0; i < data.size(); ++i) {
            EXPECT_EQ(data[i].flags & UrlDownloadListener::kFirstData, i == 0 ? 1u : 0u);
            EXPECT_EQ(data[i].flags & UrlDownloadListener::kLastData, i + 1 == data.size() ? 4u : 0u);
            if (i > 0) {
                EXPECT_GE(data[i].size, data[i - 1].size);
            }
        }
        EXPECT_EQ(data.back().size, static_cast<int64_t>(expected.size()));
        EXPECT_EQ(Bytes(download_.Take()), expected);
    }
}

TEST_F(UrlDownloadTest, FailuresStopWithTheReasonAndKeepNothingOfARefusedAnswer)
{
    // Each address fails in its own way: 404 and 206 are refused whole, /cut declares 250000 bytes
    // but sends 100000, /huge declares 2^40 bytes, curl stops the loop and the redirect to a file,
    // and a closed port refuses the connection.
    server_.Serve("/missing", {.body = "not here", .status = 404});
    server_.Serve("/partial", {.body = Pattern(5000), .status = 206});
    server_.Serve("/cut", {.body = Pattern(100000), .declaredLength = 250000});
    server_.Serve("/huge", {.body = Pattern(1000), .declaredLength = int64_t{1} << 40});
    server_.Redirect("/loop-a", "/loop-b");
    server_.Redirect("/loop-b", "/loop-a");
    server_.Redirect("/to-file", "file:///etc/hostname");
    std::string refused;
    {
        LoopbackHttpServer gone;
        // The server is destroyed at the end of this block, so its address refuses connections.
        refused = gone.Url("/gone");
    }
    struct Case
    {
        std::string url;
        const char* reason;
        int32_t code;
        // Only /cut keeps bytes, because its body was accepted before the transfer ended short; a
        // refused answer stops at its headers.
        bool keepsData;
    } cases[] = {
        {server_.Url("/missing"), "the server answered 404 Not Found", 404, false},
        {server_.Url("/partial"), "the server answered 206 Partial Content", 206, false},
        {server_.Url("/cut"), "Transferred a partial file", CURLE_PARTIAL_FILE, true},
        {server_.Url("/huge"), "1099511627776 bytes are more than the 2147483646", 0, false},
        {server_.Url("/loop-a"), "Number of redirects hit maximum amount", CURLE_TOO_MANY_REDIRECTS, false},
        {server_.Url("/to-file"), "not supported", CURLE_UNSUPPORTED_PROTOCOL, false},
        {refused, "Couldn't connect to server", CURLE_COULDNT_CONNECT, false},
        {"ftp://127.0.0.1/a.zyl", "not supported", CURLE_UNSUPPORTED_PROTOCOL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        recorder_ = Recorder();
        Open(c.url);
        ASSERT_TRUE(PumpToStop());
        const CError& result = recorder_.Result();
        ASSERT_TRUE(result.Failed());
        const std::string text = result.Text().CStr();
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(text.find(c.url), 0u) << "the text names the address: " << text;
        // A code of 0 skips the code check.
        if (c.code != 0) {
            EXPECT_EQ(result.Code(), c.code);
        }
        // A failure never tells kLastData.
        for (const Event& e : recorder_.DataEvents())
            EXPECT_EQ(e.flags & UrlDownloadListener::kLastData, 0u);
        EXPECT_EQ(download_.Size() > 0, c.keepsData);
    }
}

TEST_F(UrlDownloadTest, RedirectsAreFollowedToTheFinalAnswer)
{
    const std::string body = Pattern(20000);
    server_.Serve("/show.zyl", {.body = body});
    server_.Redirect("/r1", "/r2");
    server_.Redirect("/r2", "/r3");
    server_.Redirect("/r3", "/show.zyl");
    Open(server_.Url("/r1"));
    ASSERT_TRUE(PumpToStop());
    EXPECT_FALSE(recorder_.Result().Failed()) << recorder_.Result().Text().CStr();
    EXPECT_EQ(Bytes(download_.Take()), body);
    // Three redirects plus the final answer.
    EXPECT_EQ(server_.Requests(), 4);
}

TEST_F(UrlDownloadTest, ABodyBeyondTheCapStopsThere)
{
    UrlDownloadLimits limits;
    // With a 200000-byte cap, /long declares 300000 and is refused at its headers, while /endless
    // and /unsized stop as their bodies grow past the cap. Every failure text names the cap.
    limits.maxBytes = 200000;
    download_.SetLimits(limits);
    server_.Serve("/long", {.body = Pattern(300000)});
    server_.Serve("/endless", {.body = Pattern(4096), .endless = true});
    server_.Serve("/unsized", {.body = Pattern(300000), .declareLength = false});
    for (const char* path : {"/long", "/endless", "/unsized"}) {
        SCOPED_TRACE(path);
        recorder_ = Recorder();
        Open(server_.Url(path));
        ASSERT_TRUE(PumpToStop());
        ASSERT_TRUE(recorder_.Result().Failed());
        EXPECT_NE(std::string(recorder_.Result().Text().CStr()).find("200000"), std::string::npos);
        EXPECT_LE(download_.Size(), limits.maxBytes);
        EXPECT_LE(download_.Peek().block.Length(), limits.maxBytes) << "the buffer never outgrows the cap";
    }
}

TEST_F(UrlDownloadTest, AStallEndsTheTransferButAReaderThatLagsOnlyPausesIt)
{
    // The server sends 10000 bytes and then nothing.
    server_.Serve("/stall", {.body = Pattern(50000), .stallAfter = 10000});
    Open(server_.Url("/stall"));
    ASSERT_TRUE(Pump([this] { return download_.Size() >= 10000; }));
    for (int i = 0; i < 5; ++i)
        ui_.FireTimer(download_, UrlDownload::kPumpTimerId);
    // 59 s of silence stays under the 60 s limit; 2 s more makes 61 s, and the transfer stalls.
    clock_.AdvanceUs(59000000);
    for (int i = 0; i < 5; ++i)
        ui_.FireTimer(download_, UrlDownload::kPumpTimerId);
    EXPECT_FALSE(recorder_.stopped);
    clock_.AdvanceUs(2000000);
    ASSERT_TRUE(PumpToStop());
    EXPECT_NE(std::string(recorder_.Result().Text().CStr()).find("no data for 60 s"), std::string::npos);
    server_.ReleaseStalls();

    UrlDownloadLimits limits;
    // An allowance of 100000 against a 1 MiB body: with nothing taken, the transfer pauses and
    // Size stays within the allowance.
    limits.maxUnread = 100000;
    download_.SetLimits(limits);
    const std::string body = Pattern(1 << 20);
    server_.Serve("/big", {.body = body});
    recorder_ = Recorder();
    Open(server_.Url("/big"));
    // Nobody takes: it pauses with at most the allowance unread.
    ASSERT_TRUE(Pump([this] { return download_.Size() > 0; }));
    for (int i = 0; i < 200; ++i) {
        ui_.FireTimer(download_, UrlDownload::kPumpTimerId);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_LE(download_.Size(), limits.maxUnread);
    // Ten minutes pass while the transfer is paused: a paused transfer does not stall and resuming
    // restarts its clock, so the download still succeeds.
    clock_.AdvanceUs(600000000);
    // Taking at every data notification keeps the unread count below the allowance, so the
    // transfer keeps resuming to the end.
    recorder_.onData = [this] { download_.Take(); };
    download_.Take();
    ASSERT_TRUE(PumpToStop());
    EXPECT_FALSE(recorder_.Result().Failed()) << recorder_.Result().Text().CStr();
    EXPECT_EQ(Bytes(download_.Take()), body);
}

TEST_F(UrlDownloadTest, CloseNeverNotifiesAndMayRunInsideANotification)
{
    server_.Serve("/slow", {.body = Pattern(200000), .step = 4096, .pauseMs = 2});
    const std::string url = server_.Url("/slow");

    // Closed from outside: nothing more is told, the timer stops, the bytes stay.
    Open(url);
    ASSERT_TRUE(Pump([this] { return download_.Size() > 0; }));
    download_.Close();
    const size_t told = recorder_.events.size();
    EXPECT_FALSE(download_.IsOpen());
    EXPECT_FALSE(ui_.TimerRunning(download_, UrlDownload::kPumpTimerId));
    // With no timer set, FireTimer does nothing and returns false.
    EXPECT_FALSE(ui_.FireTimer(download_, UrlDownload::kPumpTimerId));
    EXPECT_EQ(recorder_.events.size(), told);
    EXPECT_GT(download_.Peek().length, 0);

    // Closed inside the first data notification.
    recorder_ = Recorder();
    recorder_.onData = [this] { download_.Close(); };
    Open(url);
    // Pumps until the timer is off, which Close inside the first data notification brings about;
    // one data event and no stop are told.
    Pump([this] { return !ui_.TimerRunning(download_, UrlDownload::kPumpTimerId); }, 10000);
    EXPECT_EQ(recorder_.DataEvents().size(), 1u);
    EXPECT_FALSE(recorder_.stopped);
    EXPECT_FALSE(ui_.TimerRunning(download_, UrlDownload::kPumpTimerId));

    // Another address opened inside a notification replaces the transfer.
    server_.Serve("/next", {.body = "next"});
    recorder_ = Recorder();
    recorder_.onData = [this] {
        // The hook clears itself first, so the new transfer's data does not reopen it again; the
        // stop told afterwards is the new transfer's.
        recorder_.onData = nullptr;
        download_.Open(server_.Url("/next").c_str(), "", recorder_);
    };
    Open(url);
    ASSERT_TRUE(PumpToStop());
    EXPECT_FALSE(recorder_.Result().Failed());
    EXPECT_EQ(Bytes(download_.Take()), "next");
}

TEST_F(UrlDownloadTest, ADownloadDestroyedInsideItsNotificationTouchesNothingMore)
{
    server_.Serve("/a", {.body = Pattern(100000)});
    auto download = std::make_unique<UrlDownload>();
    Recorder recorder;
    // Destroys the download inside its first data notification. raw keeps the address for
    // FireTimer, and the loop ends as soon as download is null, so raw is not used afterwards.
    recorder.onData = [&download] { download.reset(); };
    UrlDownload* raw = download.get();
    raw->Open(server_.Url("/a").c_str(), "", recorder);
    for (int i = 0; i < 100000 && download; ++i) {
        ui_.FireTimer(*raw, UrlDownload::kPumpTimerId);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(download, nullptr);
    // Progress, then the first data, and nothing after the destruction.
    EXPECT_EQ(recorder.events.size(), 2u);
}

TEST_F(UrlDownloadTest, TheSharedBytesStayWhileMoreArrive)
{
    const std::string body = Pattern(400000);
    server_.Serve("/grow", {.body = body, .step = 16384, .pauseMs = 1});
    Open(server_.Url("/grow"));
    ASSERT_TRUE(Pump([this] { return download_.Size() >= 20000; }));
    // early shares the block of at least 20000 bytes; growing later allocates new blocks, so its
    // bytes stay as they were.
    const UrlDownloadBytes early = download_.Take();
    ASSERT_TRUE(PumpToStop());
    const UrlDownloadBytes late = download_.Take();
    ASSERT_EQ(late.length, 400000);
    EXPECT_EQ(Bytes(early), body.substr(0, static_cast<size_t>(early.length)));

    // An archive reads them in place.
    LArchiveXString archive;
    ASSERT_TRUE(archive.OpenRead(late.block, late.length));
    EXPECT_EQ(archive.GetFileSize(), 400000);
    std::string read(400000, '\0');
    EXPECT_EQ(archive.UnbufferedReadRaw(read.data(), 400000, 400000), 400000);
    EXPECT_EQ(read, body);
    // With the count at 3, early's older block is not among them: the buffer grew after early was
    // taken.
    EXPECT_EQ(late.block.Block().RefCount(), 3) << "the download, the view and the archive share one block";
}

TEST_F(UrlDownloadTest, FilesAreReadByAddressAndRelativeToThePage)
{
    const TempFolder temp("zyl_net");
    const std::filesystem::path& folder = temp.Path();
    std::filesystem::create_directories(folder / "shows");
    const std::string body = Pattern(70000);
    std::ofstream(folder / "shows" / "a b.zyl", std::ios::binary) << body;
    const std::string page = (folder / "page.html").string();
    struct Case
    {
        std::string url;
        std::string base;
    } cases[] = {
        {"shows/a b.zyl", page},
        {"shows\\a b.zyl", "file://" + page},
        {"file://" + (folder / "shows" / "a%20b.zyl").string(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        recorder_ = Recorder();
        Open(c.url, c.base);
        ASSERT_TRUE(PumpToStop());
        EXPECT_FALSE(recorder_.Result().Failed()) << recorder_.Result().Text().CStr();
        // A file answer declares its length, so Maximum is the file's size.
        EXPECT_EQ(download_.Maximum(), 70000);
        EXPECT_EQ(Bytes(download_.Take()), body);
    }
    // A file is read in one go: more than the unread allowance arrives, nothing fails.
    UrlDownloadLimits limits;
    // 10000 unread bytes allowed against a 70000-byte file: OnWrite never pauses a file answer.
    limits.maxUnread = 10000;
    download_.SetLimits(limits);
    recorder_ = Recorder();
    Open("shows/a b.zyl", page);
    ASSERT_TRUE(PumpToStop());
    EXPECT_FALSE(recorder_.Result().Failed()) << recorder_.Result().Text().CStr();
    EXPECT_EQ(Bytes(download_.Take()), body);
    recorder_ = Recorder();
    // A missing file fails.
    Open("shows/none.zyl", page);
    ASSERT_TRUE(PumpToStop());
    EXPECT_TRUE(recorder_.Result().Failed());
    // libcurl's own open of a FIFO would wait for a writer for good, and a device never ends.
    ASSERT_EQ(::mkfifo((folder / "shows" / "pipe.zyl").c_str(), 0600), 0);
    // Both are refused before curl opens them, so nothing is read and Size stays 0.
    for (const char* url : {"shows/pipe.zyl", "file:///dev/zero"}) {
        SCOPED_TRACE(url);
        recorder_ = Recorder();
        Open(url, page);
        ASSERT_TRUE(PumpToStop());
        EXPECT_NE(std::string(recorder_.Result().Text().CStr()).find(": Not a regular file!"),
                  std::string::npos)
            << recorder_.Result().Text().CStr();
        EXPECT_EQ(download_.Size(), 0);
    }
}

// A page served over the network points only at the network: no local file is read for it, so it
// cannot even learn whether one exists. A page from a file, or none, may name files.
TEST_F(UrlDownloadTest, APageServedOverHttpFetchesNoFile)
{
    const TempFolder folder("zyl_origin");
    const std::filesystem::path file = folder.Path() / "show.zyl";
    std::ofstream(file, std::ios::binary) << Pattern(1000);
    server_.Serve("/show.zyl", {.body = Pattern(2000)});
    struct Case
    {
        std::string url;
        std::string base;
        int64_t size;
    } cases[] = {
        {"file://" + file.string(), server_.Url("/page.html"), -1},
        {"FILE://" + file.string(), "HTTPS://h.example/page.html", -1},
        {"show.zyl", server_.Url("/page.html"), 2000},
        {server_.Url("/show.zyl"), "https://h.example/page.html", 2000},
        {"file://" + file.string(), "file:///pages/page.html", 1000},
        {"file://" + file.string(), "", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " on " + c.base);
        recorder_ = Recorder();
        Open(c.url, c.base);
        ASSERT_TRUE(PumpToStop());
        if (c.size < 0) {
            const std::string text = recorder_.Result().Text().CStr();
            EXPECT_NE(text.find("may fetch only http and https addresses"), std::string::npos) << text;
            EXPECT_TRUE(recorder_.DataEvents().empty());
            EXPECT_EQ(download_.Size(), 0);
        } else {
            EXPECT_FALSE(recorder_.Result().Failed()) << recorder_.Result().Text().CStr();
            EXPECT_EQ(download_.Size(), c.size);
        }
    }
}

TEST_F(UrlDownloadTest, AFileBeyondTheUnreadLimitIsReadWhole)
{
    // libcurl cannot pause a file: a pause there used to end the transfer with a write error.
    const TempFolder folder("zyl_net_whole");
    const std::filesystem::path file = folder.Path() / "show.zyl";
    const std::string body = Pattern(300000);
    std::ofstream(file, std::ios::binary) << body;
    // An allowance of 16384 bytes against 300000: OnWrite skips the pause check for a file, so the
    // whole file arrives without error.
    download_.SetLimits({.maxUnread = 16384});
    Open("file://" + file.string());
    ASSERT_TRUE(PumpToStop());
    EXPECT_FALSE(recorder_.Result().Failed()) << recorder_.Result().Text().CStr();
    EXPECT_EQ(Bytes(download_.Take()), body);
}

} // namespace
