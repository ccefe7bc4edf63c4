// The real ZylPlayer where OpenGL is missing: a GL driver that cannot load (the X server then
// refuses the context), and an X server without GLX. Either way the player says once why, comes up
// black in its skin, runs until a signal ends it with status 0, and leaves the stored place of the
// frame alone, however the window without a preview was sized.
#include "foundation/files/test_support/temp_folder.h"
#include "platform/core/settings_store.h"
#include "platform/wx/test_support/x_session.h"
#include "shell/skin_placement.h"
#include "shell/wx/test_support/player_windows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* kFrameTitle = "Zyl Player";
constexpr const char* kSaid = "Zyl Player: OpenGL is not available. ";
// Where a user left the frame before.
constexpr RasterRect kStoredRect{100, 80, 740, 560};

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

void StorePlacement(SettingsStore& store, const RasterRect& rect)
{
    const ScopedSettingsStore use(&store);
    SaveSkinPlacement(false, &rect, false);
}

RasterRect StoredRect(SettingsStore& store)
{
    const ScopedSettingsStore use(&store);
    return LoadSkinPlacement().rect;
}

// The window's size as xdotool reports it, "width x height".
std::string SizeOf(const XSession& session, const std::string& window)
{
    std::string shell;
    session.Run("xdotool getwindowgeometry --shell " + window, &shell);
    std::istringstream lines(shell);
    std::string line;
    std::string width;
    std::string height;
    while (std::getline(lines, line)) {
        if (line.rfind("WIDTH=", 0) == 0)
            width = line.substr(6);
        else if (line.rfind("HEIGHT=", 0) == 0)
            height = line.substr(7);
    }
    return width + " x " + height;
}

struct Missing
{
    const char* what;
    std::vector<std::string> serverOptions;
    std::string environment;
    const char* why;
};

void StartAndEndWithout(const Missing& missing)
{
    XSession session(false, missing.serverOptions);
    ASSERT_TRUE(session.Ok()) << session.Error();
    const TempFolder folder("zyl_without_gl");
    SettingsStore store(folder.File("registry.db"));
    StorePlacement(store, kStoredRect);
    const std::string said = folder.File("stderr.txt");
    const pid_t player = session.Start(
        {"/bin/sh", "-c",
         "exec /usr/bin/env SDL_AUDIODRIVER=dummy ZYL_SETTINGS_DB=" + folder.File("registry.db") + " " +
             missing.environment + " " + ZYL_PLAYER + " 2>" + said});
    ASSERT_GT(player, 0);
    std::string frame;
    std::optional<int> ended;
    XSession::PollUntil(
        [&] {
            ended = session.WaitForExit(player, 0ms);
            return ended || !(frame = WindowTitled(session, kFrameTitle)).empty();
        },
        20s);
    ASSERT_FALSE(ended) << "the player ended with status " << *ended << ": " << ReadFile(said);
    ASSERT_FALSE(frame.empty()) << "no frame: " << ReadFile(said);

    // The skin draws the frame's decorations itself.
    std::string hints;
    session.Run("xprop -id " + frame + " _MOTIF_WM_HINTS", &hints);
    EXPECT_NE(hints.find("= 0x3, 0x3e, 0x0,"), std::string::npos)
        << "the window manager is asked to decorate it: " << hints;

    // A size of the window without a preview is not one to start with next time.
    session.Run("xdotool windowsize " + frame + " 300 200");
    EXPECT_TRUE(XSession::PollUntil([&] { return SizeOf(session, frame) == "300 x 200"; }, 10s))
        << SizeOf(session, frame);

    const int stopped = session.Stop(player);
    const std::string text = ReadFile(said);
    EXPECT_EQ(stopped, 0) << text;
    EXPECT_EQ(Occurrences(text, kSaid), 1u) << text;
    EXPECT_NE(text.find(missing.why), std::string::npos) << text;
    const RasterRect stored = StoredRect(store);
    EXPECT_TRUE(stored.left == kStoredRect.left && stored.top == kStoredRect.top &&
                stored.right == kStoredRect.right && stored.bottom == kStoredRect.bottom)
        << stored.left << "," << stored.top << " - " << stored.right << "," << stored.bottom;
}

TEST(PlayerWithoutOpenGlGuiTest, SaysWhyOnceRunsBlackEndsOnASignalAndKeepsTheStoredPlace)
{
    const Missing cases[] = {
        {"a GL driver that cannot load",
         {},
         "LIBGL_ALWAYS_SOFTWARE=1 LIBGL_DRIVERS_PATH=/nonexistent",
         "The X server refused the OpenGL context of the preview window: "},
        {"an X server without GLX", {"-extension", "GLX"}, "", "it lacks the GLX extension"},
    };
    for (const Missing& missing : cases) {
        SCOPED_TRACE(missing.what);
        StartAndEndWithout(missing);
    }
}

} // namespace
