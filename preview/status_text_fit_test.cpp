#include "preview/status_text_fit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A font of 8 pixels a character, and the default preview of the control: 320 pixels less the
// text's margins, 39 characters.
constexpr int32_t kCharWidth = 8;
constexpr int32_t kPreviewWidth = 39 * kCharWidth;

int32_t Width(std::string_view line)
{
    return static_cast<int32_t>(line.size()) * kCharWidth;
}

// A line too wide wraps between words; only a word too wide for a line of its own (an address)
// loses its middle, so the reason, the numbers and the state are never what the edge takes.
TEST(StatusTextFit, LinesWrapAndOnlyWhatCannotFitLosesItsMiddle)
{
    const std::string refused =
        "http://127.0.0.1:45678/shows/x.zyl: Couldn't connect to server (Failed to connect "
        "to 127.0.0.1 port 45678 after 3 ms: Couldn't connect to server)";
    const struct
    {
        std::string text;
        int32_t width;
        const char* fitted;
    } cases[] = {
        {"Loading 1,379K of 13.6M (9.9%)", kPreviewWidth, "Loading 1,379K of 13.6M (9.9%)"},
        {"first\r\nsecond", kPreviewWidth, "first\r\nsecond"},
        // An address wider than a line keeps as much of itself as a line holds.
        {"http://127.0.0.1:18762/shows/missing.zyl: the server answered 404", kPreviewWidth,
         "http://127.0.0.1:1...shows/missing.zyl:\rthe server answered 404"},
        // One that fits on a line of its own keeps all of itself.
        {"file:///tmp/shows/nothere/missing.zyl: No such file or directory", kPreviewWidth,
         "file:///tmp/shows/nothere/missing.zyl:\rNo such file or directory"},
        {"/home/user/shows/show.zyl: Transferred a partial file (400 of 9000 bytes)", kPreviewWidth,
         "/home/user/shows/show.zyl: Transferred\ra partial file (400 of 9000 bytes)"},
        // A parenthesised part that fits on a line moves as one word; a wider one wraps.
        {"Loading 1,379K of 13.6M (9.9%) (Buffer 12.3s)", kPreviewWidth,
         "Loading 1,379K of 13.6M (9.9%)\r(Buffer 12.3s)"},
        {refused, 80 * kCharWidth,
         "http://127.0.0.1:45678/shows/x.zyl: Couldn't connect to server (Failed to\rconnect to 127.0.0.1 "
         "port 45678 after 3 ms: Couldn't connect to server)"},
        {refused, kPreviewWidth,
         "http://127.0.0.1:45678/shows/x.zyl:\rCouldn't connect to server (Failed to\rconnect to 127.0.0.1 "
         "port 45678 after 3\rms: Couldn't connect to server)"},
        {" 0:00:01,05 a_show_with_a_name_far_too_long.zyl (2 of 3) PAUSED", 20 * kCharWidth,
         "0:00:01,05\ra_show_w..._long.zyl\r(2 of 3) PAUSED"},
        {"http://h/a.zyl: refused\rLoading 1,379K of 13.6M (9.9%) (Buffer 12.3s)", 24 * kCharWidth,
         "http://h/a.zyl: refused\rLoading 1,379K of 13.6M\r(9.9%) (Buffer 12.3s)"},
        {"no room at all", 0, "no room at all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(std::string(FitStatusText(c.text.c_str(), c.width, Width).CStr()), c.fitted);
    }
}

TEST(StatusTextFit, AnEllipsisNeverSplitsACharacter)
{
    // "é" is two bytes; the cuts fall beside them, never between.
    const XAString fitted = FitStatusText("éééééééééé", 9 * kCharWidth, Width);
    EXPECT_EQ(std::string(fitted.CStr()), "é...éé");
}

// The status is fitted on every tick, and a page may give an address of any length: the text is
// measured a number of times that grows with the length's logarithm, not with the length.
TEST(StatusTextFit, AHugeAddressIsFittedInFewMeasurements)
{
    const std::string address = "http://h/" + std::string(1 << 16, 'a') + ".zyl";
    int32_t measurements = 0;
    const auto counted = [&](std::string_view line) {
        ++measurements;
        return Width(line);
    };
    const XAString fitted = FitStatusText((address + ": refused").c_str(), kPreviewWidth, counted);
    EXPECT_EQ(std::string(fitted.CStr()), "http://h/aaaaaaaaa...aaaaaaaaaaaaa.zyl:\rrefused");
    EXPECT_LE(measurements, 64);
}

} // namespace
