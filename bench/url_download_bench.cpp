// The download path (UrlDownload pumped as fast as its timer can be fired, every notification
// taking the bytes) beside plain libcurl fetching the same body from the same loopback server
// into a string. Both are wall-clock rates: the transfer, not the CPU, is what is measured.
#include "bench/throughput_ratio.h"
#include "platform/net/test_support/loopback_http_server.h"
#include "platform/net/url_download.h"
#include "platform/ui/test_support/fake_ui_environment.h"

#include <curl/curl.h>

#include <chrono>
#include <string>

namespace {

// 32 MiB per fetch, that is 32 * 1024 * 1024 = 33,554,432 bytes; every rate below is this many
// bytes times the iteration count over the summed seconds.
constexpr size_t kBodyBytes = 32 * 1024 * 1024;
// The name under which the libcurl rate is recorded and later looked up for the ratio, so both
// benchmarks must use this one constant.
constexpr const char* kReference = "plain_libcurl";

// The first call starts the server and registers the body route through the static initialiser;
// later calls only return it, so both benchmarks fetch from one server and one body.
LoopbackHttpServer& Server()
{
    static LoopbackHttpServer server;
    static const bool served = [] {
        server.Serve("/body", {.body = std::string(kBodyBytes, 'z')});
        return true;
    }();
    (void)served;
    return server;
}

// Wall-clock seconds since `since`, from the steady clock so that changes to the system clock
// cannot skew a rate.
double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// libcurl's write callback: appends size * n bytes to the string given as CURLOPT_WRITEDATA and
// returns that count, since libcurl stops the transfer when the callback returns less.
size_t AppendTo(char* data, size_t size, size_t n, void* user)
{
    static_cast<std::string*>(user)->append(data, size * n);
    return size * n;
}

void BM_PlainLibcurlReference(benchmark::State& state)
{
    const std::string url = Server().Url("/body");
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::string body;
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendTo);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        // The same read size as the download path.
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 64L * 1024);
        curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        // Only the fetch itself is summed, handle set-up and clean-up included; the benchmark
        // loop's own work between iterations is not.
        seconds += Seconds(start);
        benchmark::DoNotOptimize(body.data());
    }
    // Bytes per second over all iterations: 3 iterations of 33,554,432 bytes in 0.5 s in total
    // give about 201 MB/s.
    const double rate = static_cast<double>(state.iterations()) * kBodyBytes / seconds;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBodyBytes));
    // Stored under kReference so that BM_UrlDownload can report its own rate against it.
    RecordReference(kReference, rate);
}

// A listener that takes the data at once on every arrival and notes when the download stops;
// progress is ignored.
class Taker : public UrlDownloadListener
{
  public:
    explicit Taker(UrlDownload& download) : download_(download) {}
    void OnDownloadData(int64_t, uint32_t) override { download_.Take(); }
    void OnDownloadProgress(int64_t, int64_t) override {}
    // Set whatever the result; the pumping loop ends on it, and whether the body arrived is judged
    // from the size instead.
    void OnDownloadStopped(const CError& result) override { stopped = true; }
    bool stopped = false;

  private:
    UrlDownload& download_;
};

void BM_UrlDownload(benchmark::State& state)
{
    const std::string url = Server().Url("/body");
    FakeUiEnvironment ui;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        UrlDownload download;
        Taker taker(download);
        // The download holds the listener by reference, so taker must outlive the pumping; both
        // are locals of the same iteration.
        download.Open(url.c_str(), "", taker);
        // Each fired pump timer lets the download move data on; the loop only ends on
        // OnDownloadStopped, so a download that never stops keeps it spinning.
        while (!taker.stopped)
            ui.FireTimer(download, UrlDownload::kPumpTimerId);
        seconds += Seconds(start);
        // A partial body fails the benchmark rather than letting it report a rate.
        if (download.Size() != static_cast<int64_t>(kBodyBytes))
            state.SkipWithError("the body did not arrive whole");
    }
    const double rate = static_cast<double>(state.iterations()) * kBodyBytes / seconds;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBodyBytes));
    ReportRatio(state, kReference, rate);
}

} // namespace

// Registered before BM_UrlDownload so the reference rate is recorded before the ratio is reported;
// both report milliseconds per iteration.
BENCHMARK(BM_PlainLibcurlReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UrlDownload)->Unit(benchmark::kMillisecond);
