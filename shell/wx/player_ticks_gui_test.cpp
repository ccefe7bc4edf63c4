// The real player with a picture that takes 300 ms a tick (the tick stretched on purpose by the
// test's observer), on a private X server with a window manager: a key, a click on a skin button
// and the parameter dialog's first paint each take effect before the second tick after them has
// finished; the sound, fed beside the picture, never runs dry meanwhile; and a burst of seek keys
// costs the ticks' pictures and hardly any more. Counted in ticks: the player writes a line per
// tick and per window shown or first painted, and the test writes its own marks into the same file
// before each input.
#include "platform/wx/test_support/x_session.h"
#include "shell/wx/test_support/player_gui_fixture.h"
#include "shell/wx/test_support/player_windows.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* kFrameTitle = "Zyl Player - show.zyl";
constexpr const char* kTickMs = "300";
// The skin's Play/Pause button, in the frame's own coordinates at its default size.
constexpr int32_t kPlayPauseX = 98 + 20;
constexpr int32_t kPlayPauseY = 430 + 20;
// Ticks that may end between an input and its effect: the one running when it came.
constexpr int kTicksAllowed = 1;
constexpr int kBurstKeys = 100;
// Right moves the show on by half a second.
constexpr int64_t kRightStepUs = 500000;
// Pictures beyond the ticks' own that a burst of keys may cost: the toolkit's own exposes.
constexpr int64_t kFewPictures = 3;

bool IsTick(const std::string& line)
{
    return line.rfind("tick ", 0) == 0;
}

// The value of `name=` in a tick line, -1 when absent.
int64_t TickField(const std::string& line, const std::string& name)
{
    const size_t at = line.find(" " + name + "=");
    return at == std::string::npos ? -1 : std::strtoll(line.c_str() + at + name.size() + 2, nullptr, 10);
}

class PlayerTicksGuiTest : public PlayerGuiFixture
{
  protected:
    PlayerTicksGuiTest() : PlayerGuiFixture(SharedSession<PlayerTicksGuiTest>(), "zyl_ticks") {}

    void SetUpCase() override { log_ = folder_ + "/ticks.log"; }

    std::vector<std::string> Lines() const
    {
        std::ifstream file(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }
    // Writes a mark into the player's log, as one appended line; its index.
    void Mark(const std::string& what)
    {
        const int fd = ::open(log_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::string line = "mark " + what + "\n";
        EXPECT_EQ(::write(fd, line.data(), line.size()), ssize_t(line.size()));
        ::close(fd);
    }
    // The index of the first line after line `from` that `wanted` accepts; waits for it a while.
    size_t WaitForLine(size_t from, const std::function<bool(const std::string&)>& wanted)
    {
        size_t found = 0;
        XSession::PollUntil(
            [&] {
                const std::vector<std::string> lines = Lines();
                for (size_t i = from + 1; i < lines.size(); ++i) {
                    if (wanted(lines[i])) {
                        found = i;
                        return true;
                    }
                }
                return false;
            },
            30s);
        return found;
    }
    size_t MarkLine(const std::string& what)
    {
        return WaitForLine(0, [&](const std::string& line) { return line == "mark " + what; });
    }
    // Ticks that ended after line `from` and before line `to`.
    int TicksBetween(size_t from, size_t to) const
    {
        const std::vector<std::string> lines = Lines();
        int ticks = 0;
        for (size_t i = from + 1; i < to && i < lines.size(); ++i)
            ticks += IsTick(lines[i]) ? 1 : 0;
        return ticks;
    }
    // What the log says around a line, for a failure's message.
    std::string Around(size_t line) const
    {
        const std::vector<std::string> lines = Lines();
        std::ostringstream text;
        for (size_t i = line >= 3 ? line - 3 : 0; i < lines.size() && i < line + 8; ++i)
            text << lines[i] << "\n";
        return text.str();
    }
    // The first tick after line `from` whose field has the value: the effect came just before it,
    // so the ticks that ended between the input and the effect are the ticks before that one.
    int TicksBeforeTickShowing(size_t from, const std::string& field, int64_t value)
    {
        const size_t shown = WaitForLine(
            from, [&](const std::string& line) { return IsTick(line) && TickField(line, field) == value; });
        EXPECT_NE(shown, 0u) << field << " never became " << value << "\n" << Around(from);
        return shown == 0 ? -1 : TicksBetween(from, shown);
    }

    // Starts the ticked player on a show of 120 s and waits until it plays.
    void StartPlaying()
    {
        const std::string show = folder_ + "/show.zyl";
        ASSERT_EQ(session_.Run(std::string(ZYLGEN) +
                               " --seconds 120 --servers 1 --channels 1 --still-circle --sound " + show),
                  0);
        player_ = session_.Start({"/usr/bin/env", "SDL_AUDIODRIVER=dummy", "ZYL_TEST_TICK_LOG=" + log_,
                                  std::string("ZYL_TEST_TICK_MS=") + kTickMs, ZYL_PLAYER_TICKED, show});
        ASSERT_GT(player_, 0);
        ASSERT_TRUE(XSession::PollUntil([&] { return !WindowTitled(session_, kFrameTitle).empty(); }, 30s));
        frame_ = WindowTitled(session_, kFrameTitle);
        ASSERT_NE(WaitForLine(0, [](const std::string& line) { return TickField(line, "paused") == 0; }), 0u)
            << "the show does not play";
    }

    XSession& session_ = display_;
    std::string log_;
    std::string frame_;
};

TEST_F(PlayerTicksGuiTest, InputAndPaintsTakeEffectWithinATickWhileEachTickTakes300Ms)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    const std::string frame = frame_;

    // A key: I switches the info lines on.
    session_.Run("xdotool windowactivate --sync " + frame);
    Mark("key");
    session_.Run("xdotool key i");
    const size_t key = MarkLine("key");
    EXPECT_LE(TicksBeforeTickShowing(key, "info", 1), kTicksAllowed) << Around(key);

    // A click on the skin's Play/Pause button pauses the show; the pointer is there beforehand.
    std::string geometry;
    session_.Run("xdotool getwindowgeometry --shell " + frame + " | tr '\\n' ' '", &geometry);
    int x = 0;
    int y = 0;
    std::istringstream fields(geometry);
    for (std::string field; fields >> field;) {
        if (field.rfind("X=", 0) == 0)
            x = std::atoi(field.c_str() + 2);
        if (field.rfind("Y=", 0) == 0)
            y = std::atoi(field.c_str() + 2);
    }
    session_.Run("xdotool mousemove --sync " + std::to_string(x + kPlayPauseX) + " " +
                 std::to_string(y + kPlayPauseY) + " sleep 1");
    Mark("click");
    session_.Run("xdotool click 1");
    const size_t click = MarkLine("click");
    EXPECT_LE(TicksBeforeTickShowing(click, "paused", 1), kTicksAllowed) << Around(click);

    // P opens the parameter dialog: it comes, and it is painted.
    session_.Run("xdotool mousemove 1200 1000 windowactivate --sync " + frame);
    Mark("dialog");
    session_.Run("xdotool key p");
    const size_t asked = MarkLine("dialog");
    const size_t shown =
        WaitForLine(asked, [](const std::string& line) { return line.rfind("shown ", 0) == 0; });
    ASSERT_NE(shown, 0u) << "no dialog\n" << Around(asked);
    EXPECT_LE(TicksBetween(asked, shown), kTicksAllowed) << Around(asked);
    const std::string number = Lines()[shown].substr(6, Lines()[shown].find(' ', 6) - 6);
    const size_t painted = WaitForLine(
        shown, [&](const std::string& line) { return line.rfind("painted " + number + " ", 0) == 0; });
    ASSERT_NE(painted, 0u) << "the dialog was never painted\n" << Around(shown);
    EXPECT_LE(TicksBetween(shown, painted), kTicksAllowed) << Around(shown);

    // All the while the sound device played the track, never silence for want of it.
    int ticks = 0;
    for (const std::string& line : Lines()) {
        if (!IsTick(line))
            continue;
        ++ticks;
        EXPECT_EQ(TickField(line, "dry"), 0) << line;
    }
    EXPECT_GT(ticks, 0);
}

// A hundred Right keys, sent faster than the stretched ticks come, are drawn by the ticks alone:
// each key moves the paused show on by half a second and asks for a picture, and the next tick
// draws one for all the keys that came before it.
TEST_F(PlayerTicksGuiTest, ABurstOfSeekKeysCostsAFewPicturesAndEndsWhereTheKeysPutIt)
{
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    session_.Run("xdotool windowactivate --sync " + frame_ + " key space");
    const size_t paused = WaitForLine(
        0, [](const std::string& line) { return IsTick(line) && TickField(line, "paused") == 1; });
    ASSERT_NE(paused, 0u) << "Space did not pause";
    const std::string pausedTick = Lines()[paused];
    Mark("burst");
    std::string keys;
    for (int key = 0; key < kBurstKeys; ++key)
        keys += " Right";
    session_.Run("xdotool key --delay 0" + keys);
    const size_t burst = MarkLine("burst");
    const int64_t landing = TickField(pausedTick, "pos") + kBurstKeys * kRightStepUs;
    const size_t landed = WaitForLine(
        burst, [&](const std::string& line) { return IsTick(line) && TickField(line, "pos") == landing; });
    ASSERT_NE(landed, 0u) << "the keys did not put the show at " << landing << "\n" << Around(burst);
    const std::vector<std::string> lines = Lines();
    size_t before = burst;
    while (before > paused && !IsTick(lines[before]))
        --before;
    const int64_t pictures = TickField(lines[landed], "frames") - TickField(lines[before], "frames");
    const int ticks = TicksBetween(burst, landed) + 1;
    EXPECT_LE(pictures - ticks, kFewPictures) << Around(burst);
}

} // namespace
