// UrlDownload over libcurl's multi interface, pumped from the GUI thread's timer: no thread of
// its own, every callback runs inside the tick's curl_multi_perform.
#include "platform/net/url_download.h"

#include "foundation/files/regular_file_open.h"
#include "foundation/tasks/time_source.h"
#include "platform/net/url_location.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

namespace {

// Runs each UrlDownload through a libcurl easy handle on a multi handle of its own, advanced only
// when the timer tick calls Transfer::Perform, so every header and write callback runs inside that
// call on the GUI thread. The callbacks check the final answer, grow the owner's buffer and pause
// while the reader lags; Finish turns curl's end code, or a reason the code recorded itself, into
// the result. Transfer also records what has been told, and NotifyOne reads that to tell the
// listener one thing per tick: progress, then data, then the stop. Open records a failure to start
// as a finished transfer, so even that is told only from a later tick.
constexpr int32_t kReadSize = 64 * 1024;
constexpr int32_t kFirstCapacity = 64 * 1024;
// Passed to CURLOPT_MAXREDIRS: following an 11th redirect ends the transfer with
// CURLE_TOO_MANY_REDIRECTS.
constexpr long kMaxRedirects = 10;
constexpr long kHttpOk = 200;
constexpr int32_t kNoCode = 0;

// curl_global_init must run before any other curl call; call_once makes every later call do
// nothing.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Case-insensitive prefix test for schemes and header names; the cast to unsigned char keeps
// tolower defined for bytes above 127.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Header lines reach the callback with their CRLF; the blank line that ends a header block trims
// to empty, which OnHeader takes as that block's end.
std::string_view TrimLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

// Formats the stall limit for the failure text: 60000 gives "60 s", 1500 gives "1500 ms".
std::string StallText(int32_t ms)
{
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// libcurl opens a file with a plain open(), which waits for good on a FIFO, and would read a device
// such as /dev/zero without end: a file address must name a regular file. The reason when it
// does not; empty when it does (or the address is no file's).
std::string FileRefusal(const XAString& location)
{
    // Uses curl's own URL parser, so the scheme and path checked are those curl would use. A parse
    // failure, or a scheme other than file, leaves the reason empty and lets curl report the
    // address itself. The path is URL-decoded, so a%20b.zyl is checked as "a b.zyl".
    CURLU* url = curl_url();
    char* scheme = nullptr;
    char* path = nullptr;
    std::string reason;
    if (url != nullptr && curl_url_set(url, CURLUPART_URL, location.CStr(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && StartsWithNoCase(scheme, "file") &&
        curl_url_get(url, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK &&
        !IsOpenableRegularFile(path))
        reason = OpenErrorText(errno);
    curl_free(path);
    curl_free(scheme);
    curl_url_cleanup(url);
    return reason;
}

} // namespace

struct UrlDownload::Transfer
{
    explicit Transfer(UrlDownload& owner) : owner(owner) {}
    ~Transfer() { Release(); }

    // Safe to call twice, since the handles are nulled: Finish releases them early and the
    // destructor calls this again. The easy handle leaves the multi handle before either is
    // cleaned up.
    void Release()
    {
        if (easy != nullptr && multi != nullptr)
            curl_multi_remove_handle(multi, easy);
        if (easy != nullptr)
            curl_easy_cleanup(easy);
        if (multi != nullptr)
            curl_multi_cleanup(multi);
        easy = nullptr;
        multi = nullptr;
    }

    bool Start(const XAString& location, const UrlDownloadLimits& limits);
    void Perform();
    void Fail(const XAString& reason, int32_t code);
    void Finish(CURLcode code);
    bool CheckAnswer();
    size_t OnHeader(std::string_view line);
    size_t OnWrite(const char* data, size_t n);
    bool Stalled(uint64_t nowUs) const;

    // Trampolines for curl: user is the Transfer set by CURLOPT_HEADERDATA and CURLOPT_WRITEDATA,
    // and size * n is the byte count. Returning any other count makes curl end the transfer with
    // an error.
    static size_t HeaderCallback(char* data, size_t size, size_t n, void* user)
    {
        return static_cast<Transfer*>(user)->OnHeader(std::string_view(data, size * n));
    }
    static size_t WriteCallback(char* data, size_t size, size_t n, void* user)
    {
        return static_cast<Transfer*>(user)->OnWrite(data, size * n);
    }

    UrlDownload& owner;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    // Our own reason for ending a transfer that a callback aborts.
    CError failure;
    // The last HTTP status line seen, such as "HTTP/1.1 404 Not Found"; each later answer's status
    // line replaces it.
    std::string statusLine;
    // Whether the current answer has a Location header, which marks a 3xx as a redirect that curl
    // will follow.
    bool sawLocation = false;
    // Set by CheckAnswer, so the final answer is checked once, by whichever of the header end, the
    // first write or Finish comes first.
    bool answerChecked = false;
    // The final answer comes from a file.
    bool file = false;
    // Set when OnWrite returned CURL_WRITEFUNC_PAUSE. Perform resumes once the reader has taken
    // enough, and Stalled ignores the time spent paused.
    bool paused = false;
    uint64_t lastActivityUs = 0;

    // State read by NotifyOne: Finish sets finished and result, and the told flags and toldSize
    // record what the listener has already heard, so nothing is told twice.
    bool finished = false;
    CError result;
    bool progressDue = false;
    bool firstTold = false;
    bool lastTold = false;
    bool stopTold = false;
    int64_t toldSize = 0;
};

// A false return leaves the reason in failure; the caller must still call Finish to turn it into
// the result.
bool UrlDownload::Transfer::Start(const XAString& location, const UrlDownloadLimits& limits)
{
    InitCurlOnce();
    // Checked before curl opens the file: a FIFO or a device is refused with its reason, and no
    // handle is ever created.
    if (const std::string refusal = FileRefusal(location); !refusal.empty()) {
        Fail(XAString(refusal.c_str()), kNoCode);
        return false;
    }
    // The stall clock starts here, so the time spent connecting also counts toward the stall
    // limit.
    lastActivityUs = CurrentTimeSource().MonotonicUs();
    multi = curl_multi_init();
    easy = curl_easy_init();
    if (multi == nullptr || easy == nullptr) {
        Fail("the download could not be set up", kNoCode);
        return false;
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_URL, location.CStr());
    // Only these schemes may be fetched, and a redirect may lead only to http or https, so a
    // server cannot redirect into a local file.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // curl enforces only the connect limit; Perform checks the stall limit through Stalled.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, static_cast<long>(kReadSize));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HeaderCallback);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        Fail("the download could not be started", kNoCode);
        return false;
    }
    return true;
}

// Only records the reason, prefixed with the fetched address; the result and the stop come from
// Finish.
void UrlDownload::Transfer::Fail(const XAString& reason, int32_t code)
{
    failure.SetError(owner.location_ + ": " + reason, code);
}

// Runs once, with curl's end code, or with CURLE_OK after Open or Start recorded a failure. A
// recorded reason wins over curl's code, which then only says a callback stopped it. A success
// that no callback checked is checked here, so an answer without a body is still judged. The
// handles are released at once, and the result stays until Close.
void UrlDownload::Transfer::Finish(CURLcode code)
{
    if (!failure.Failed() && code == CURLE_OK && !answerChecked)
        CheckAnswer();
    if (failure.Failed()) {
        result = failure;
    } else if (code != CURLE_OK) {
        // For example, a refused connection gives curl's text for CURLE_COULDNT_CONNECT, with that
        // code as the CError code.
        XAString reason(curl_easy_strerror(code));
        if (errorText[0] != '\0')
            reason = reason + " (" + errorText + ")";
        Fail(reason, code);
        result = failure;
    }
    finished = true;
    Release();
}

// The final answer (after redirects) must be a whole body: 200 over http, anything a file gives.
bool UrlDownload::Transfer::CheckAnswer()
{
    answerChecked = true;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    const char* scheme = nullptr;
    curl_easy_getinfo(easy, CURLINFO_SCHEME, &scheme);
    // A file answer is judged by its scheme, and its status is not consulted; OnWrite also reads
    // file.
    file = scheme != nullptr && StartsWithNoCase(scheme, "file");
    if (!file && status != kHttpOk) {
        // "HTTP/1.1 404 Not Found" yields "404 Not Found"; with no status line seen, the text says
        // "no answer".
        std::string_view answer = statusLine;
        const size_t space = answer.find(' ');
        answer = space == std::string_view::npos ? std::string_view("no answer") : answer.substr(space + 1);
        Fail(XAString("the server answered ") + XAString(answer), static_cast<int32_t>(status));
        return false;
    }
    // curl gives -1 when the answer declares no length; -1 passes the cap check and is stored as a
    // maximum of 0.
    curl_off_t length = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // Refused at the headers, before any body byte is stored: a declared 2^40 = 1099511627776
    // bytes exceeds the default cap of 2147483646.
    if (length > owner.limits_.maxBytes) {
        Fail(XAString(("the file's " + std::to_string(length) + " bytes are more than the " +
                       std::to_string(owner.limits_.maxBytes) + " a show may have")
                          .c_str()),
             kNoCode);
        return false;
    }
    owner.maximum_ = std::max<int64_t>(length, 0);
    // Told also without a length: the reader learns that the server answered.
    progressDue = true;
    return true;
}

// Every header line counts as activity for the stall check. Returning 0 instead of the line's size
// aborts the transfer with the reason that CheckAnswer recorded.
size_t UrlDownload::Transfer::OnHeader(std::string_view line)
{
    lastActivityUs = CurrentTimeSource().MonotonicUs();
    const std::string_view text = TrimLineEnd(line);
    // A new status line starts another answer, such as a redirect's target or the answer after a
    // 100 Continue, so a Location seen earlier no longer counts.
    if (StartsWithNoCase(text, "HTTP/")) {
        statusLine = text;
        sawLocation = false;
        return line.size();
    }
    if (StartsWithNoCase(text, "Location:")) {
        sawLocation = true;
        return line.size();
    }
    if (!text.empty())
        return line.size();
    // The end of one answer's headers: informational answers and redirects curl follows are
    // passed by; the final one decides.
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // A 3xx without Location is final and fails CheckAnswer. For /r1, /r2, /r3 and then /show.zyl,
    // three blocks pass by and the fourth, a 200, is checked.
    if (status / 100 == 1 || (status / 100 == 3 && sawLocation))
        return line.size();
    return CheckAnswer() ? line.size() : 0;
}

size_t UrlDownload::Transfer::OnWrite(const char* data, size_t n)
{
    // A body byte may arrive before any header block has ended, so the first write checks the
    // answer at the latest; a 0 return aborts the transfer.
    if (!answerChecked && !CheckAnswer())
        return 0;
    // libcurl reads a file whole in one perform and cannot pause it: its bytes are taken as they
    // come, bounded by the cap like any body.
    const int64_t unread = owner.size_ - owner.taken_;
    // Pauses only while some bytes are unread, so a single chunk larger than the allowance is
    // still accepted once the reader has caught up. With the 1 MiB default, 1000000 unread bytes
    // plus a 65536-byte chunk make 1065536 > 1048576: curl holds the chunk and delivers it again
    // after the resume.
    if (!file && unread > 0 && unread + static_cast<int64_t>(n) > owner.limits_.maxUnread) {
        paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    const int64_t size = owner.size_ + static_cast<int64_t>(n);
    // Counts the bytes received, so a body with no declared length, or one longer than it
    // declared, still stops at the cap.
    if (size > owner.limits_.maxBytes) {
        Fail(XAString(("more than the " + std::to_string(owner.limits_.maxBytes) +
                       " bytes a show may have arrived")
                          .c_str()),
             kNoCode);
        return 0;
    }
    if (size > owner.buffer_.Length()) {
        // Room grows with what arrived, never with what the answer promised.
        const int64_t room =
            std::min(std::max({size, int64_t{kFirstCapacity}, int64_t{owner.buffer_.Length()} * 2}),
                     owner.limits_.maxBytes);
        // A new block is allocated instead of writing over the old one, so holders of the old
        // block keep their bytes unchanged.
        XAString grown;
        char* text = grown.AllocBuffer(static_cast<int32_t>(room));
        if (text == nullptr) {
            Fail("out of memory", kNoCode);
            return 0;
        }
        std::memcpy(text, owner.buffer_.CStr(), static_cast<size_t>(owner.size_));
        owner.buffer_ = std::move(grown);
    }
    // Only bytes past every reader's length change in a shared block.
    std::memcpy(const_cast<char*>(owner.buffer_.CStr()) + owner.size_, data, n);
    owner.size_ = size;
    // Only stored bytes count as activity; a paused write does not.
    lastActivityUs = CurrentTimeSource().MonotonicUs();
    return n;
}

bool UrlDownload::Transfer::Stalled(uint64_t nowUs) const
{
    // With the 60000 ms default the limit is 60000000 µs: 61 s without activity stalls, 59 s does
    // not.
    return !paused && nowUs - lastActivityUs > static_cast<uint64_t>(owner.limits_.stallTimeoutMs) * 1000;
}

void UrlDownload::Transfer::Perform()
{
    // Resumes once the reader has taken enough; after Take, the unread count is 0. The activity
    // clock restarts so that the time spent paused does not count as a stall.
    if (paused && owner.size_ - owner.taken_ < owner.limits_.maxUnread) {
        paused = false;
        lastActivityUs = CurrentTimeSource().MonotonicUs();
        curl_easy_pause(easy, CURLPAUSE_CONT);
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    // The multi handle holds just this easy handle, so a DONE message is this transfer's end;
    // Finish releases the handles, so no more messages are read.
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) {
            Finish(message->data.result);
            return;
        }
    }
    // The stall reason is recorded first, so Finish keeps it instead of the timeout code's text.
    if (Stalled(CurrentTimeSource().MonotonicUs())) {
        Fail(XAString(("no data for " + StallText(owner.limits_.stallTimeoutMs)).c_str()), kNoCode);
        Finish(CURLE_OPERATION_TIMEDOUT);
    }
}

UrlDownload::UrlDownload() = default;

UrlDownload::~UrlDownload()
{
    // Tells a notification running in Tick that the object is gone, so that Tick returns without
    // touching any member.
    if (destroyed_ != nullptr)
        *destroyed_ = true;
    Close();
}

void UrlDownload::Open(const XAString& url, const XAString& base, UrlDownloadListener& listener)
{
    // Closing first stops the old timer and frees the old transfer without telling anything;
    // ReleaseData then gives the new transfer an empty buffer and a Maximum of 0.
    Close();
    ReleaseData();
    listener_ = &listener;
    location_ = ResolveDownloadLocation(url, base);
    transfer_ = std::make_unique<Transfer>(*this);
    if (location_.IsEmpty()) {
        // Set before Fail, which prefixes location_, so the failure names the text the caller
        // passed.
        location_ = url;
        transfer_->Fail("not an address this player can fetch", kNoCode);
        transfer_->Finish(CURLE_OK);
    } else if (!PageMayFetch(location_, base)) {
        transfer_->Fail("a page served over http or https may fetch only http and https addresses", kNoCode);
        transfer_->Finish(CURLE_OK);
    } else if (!transfer_->Start(location_, limits_)) {
        transfer_->Finish(CURLE_OK);
    }
    // The timer starts even after a failed start, so the failure is told from a tick and never
    // inside Open.
    timerRunning_ = true;
    CurrentUiEnvironment().SetTimer(*this, kPumpTimerId, kPumpPeriodMs);
}

void UrlDownload::Close()
{
    // The timer stops first so that no tick reaches a freed transfer; the buffer, Size and Maximum
    // stay.
    StopTimer();
    transfer_.reset();
}

bool UrlDownload::IsOpen() const
{
    return transfer_ != nullptr && !transfer_->stopTold;
}

UrlDownloadBytes UrlDownload::Take()
{
    // Marking every byte taken lets a paused transfer resume at the next Perform.
    taken_ = size_;
    return Peek();
}

UrlDownloadBytes UrlDownload::Peek() const
{
    return {buffer_, static_cast<int32_t>(size_)};
}

void UrlDownload::ReleaseData()
{
    buffer_ = XAString();
    size_ = taken_ = maximum_ = 0;
}

void UrlDownload::StopTimer()
{
    // The flag keeps KillTimer from running for a timer that is not set, as when Close follows a
    // stop that already stopped it.
    if (!timerRunning_)
        return;
    timerRunning_ = false;
    CurrentUiEnvironment().KillTimer(*this, kPumpTimerId);
}

void UrlDownload::OnTimer(uint32_t id)
{
    // ticking_ drops a timer event that arrives while a tick runs, so ticks never nest.
    if (id == kPumpTimerId && !ticking_)
        Tick();
}

void UrlDownload::Tick()
{
    if (!transfer_) {
        StopTimer();
        return;
    }
    ticking_ = true;
    // A finished transfer has no handles left; later ticks only tell what remains.
    if (!transfer_->finished)
        transfer_->Perform();
    bool destroyed = false;
    // If the listener destroys the download, the destructor sets this local, and Tick returns
    // without touching any member, ticking_ included.
    destroyed_ = &destroyed;
    NotifyOne();
    if (destroyed)
        return;
    destroyed_ = nullptr;
    ticking_ = false;
}

bool UrlDownload::NotifyOne()
{
    Transfer& transfer = *transfer_;
    UrlDownloadListener& listener = *listener_;
    // Each branch tells the listener last: it may close, reopen or destroy the download.
    if (transfer.progressDue) {
        // A short body that finishes within one tick takes three ticks to tell: progress, then
        // data with kFirstData | kLastData, then the stop.
        transfer.progressDue = false;
        listener.OnDownloadProgress(size_, maximum_);
        return true;
    }
    const bool complete = transfer.finished && !transfer.result.Failed();
    // Tells new bytes, or tells once more at the same size to carry kLastData when the last bytes
    // were told before the finish. An empty body tells no data, and after a failure complete is
    // false, so kLastData is never set.
    if (size_ > transfer.toldSize || (complete && size_ > 0 && !transfer.lastTold)) {
        uint32_t flags = transfer.firstTold ? 0 : UrlDownloadListener::kFirstData;
        if (complete)
            flags |= UrlDownloadListener::kLastData;
        transfer.firstTold = true;
        transfer.lastTold = complete;
        transfer.toldSize = size_;
        listener.OnDownloadData(size_, flags);
        return true;
    }
    if (transfer.finished && !transfer.stopTold) {
        transfer.stopTold = true;
        // The timer stops before the listener hears the stop, so an Open inside OnDownloadStopped
        // starts a timer that nothing here then kills.
        StopTimer();
        listener.OnDownloadStopped(transfer.result);
        return true;
    }
    return false;
}
