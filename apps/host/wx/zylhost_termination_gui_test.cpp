// One SIGTERM ends the real zylhost with status 0 whatever loop it sits in: the control's context
// menu, a menu of the container's menu bar, the control's modal dialogs (Properties, About, the
// property list, and the property list's value box over it), the player on the whole screen, and
// the box that computes the control's fog, which ends as its Abort ends it: no noise cube is left
// behind. Each state is reached by a user's input in a container of its own on one display; it
// must end within the suite's limit.
// A quit sent while the fog box computes waits for the box's end, as it waits for a menu's.
#include "apps/host/wx/test_support/zylhost_fixture.h"
#include "shell/wx/test_support/parameter_dialog_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

namespace {

using namespace zylhost_test;

constexpr const char* kFrameTitle = "zylhost - page.html";
constexpr const char* kFogBoxTitle = "Beam Vista";
// The property list, and the box over it that asks for a property's new value, share a title.
constexpr const char* kPropertyListTitle = "Property List";
// A point of the property list's third row, LineWidth.
constexpr int kLineWidthRowX = 60;
constexpr int kLineWidthRowY = 100;

class ZylhostTerminationGuiTest : public ZylhostFixture
{
  protected:
    void SetUpCase() override
    {
        ASSERT_EQ(session_.Run(std::string(ZYLGEN) +
                               " --seconds 30 --servers 1 --channels 1 --form streamable '" +
                               (folder_ / "show.zyl").string() + "' >/dev/null"),
                  0);
        WritePage(
            "<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"320\" height=\"240\">\n"
            "  <param name=\"Src\" value=\"show.zyl\">\n</object>\n");
        // The fog's noise is looked for, and written, in the case's own cache.
        ::setenv("XDG_CACHE_HOME", Cache().c_str(), 1);
    }
    void TearDown() override
    {
        ZylhostFixture::TearDown();
        ::unsetenv("XDG_CACHE_HOME");
    }

    std::filesystem::path Cache() const { return folder_ / "cache"; }
    bool Shown(const std::string& title)
    {
        return XSession::PollUntil([&] { return !WindowId(title).empty(); }, 20s);
    }
    size_t WindowsTitled(const std::string& title) const
    {
        std::string titles;
        session_.Run(std::string(ZYLSHOT) + " titles", &titles);
        std::istringstream lines(titles);
        size_t count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.ends_with(" " + title) ? 1 : 0;
        return count;
    }
    void Keys(const std::string& keys)
    {
        session_.Run("xdotool windowactivate --sync " + WindowId(kFrameTitle) + " key --delay 200 " + keys);
    }
    // False when the window did not take the focus and the pointer.
    bool ClickAt(const std::string& window, int x, int y)
    {
        return session_.PointInto(window, x, y) && session_.Run("xdotool click 1") == 0;
    }

    // A container of its own for each state, with a new command pipe.
    void RestartHost()
    {
        if (input_ >= 0)
            close(input_);
        input_ = -1;
        sent_ = 0;
        answered_ = 0;
        std::error_code error;
        std::filesystem::remove(folder_ / "input", error);
        StartHost();
    }

    // The player's parameter dialog from P, made tall enough to show the Fog panel, and its
    // "True 3D Fog" ticked.
    bool TickTrue3dFog()
    {
        if (!ClickAt(WindowId(kFrameTitle), 100, 100))
            return false;
        Keys("p");
        if (!Shown("Zyl Player ActiveX Properties"))
            return false;
        const std::string dialog = WindowId("Zyl Player ActiveX Properties");
        session_.Run("xdotool windowsize --sync " + dialog + " " + std::to_string(kFogDialogSize.x) + " " +
                     std::to_string(kFogDialogSize.y));
        return ClickAt(dialog, kTrue3dFog.x, kTrue3dFog.y) && Shown(kFogBoxTitle);
    }

    // The property list from Alt+C, L, and a double click on its LineWidth row opens the box that
    // asks for the row's new value; a double click that a busy container took for two clicks is
    // made again.
    bool OpenValueBoxOverThePropertyList()
    {
        Keys("alt+c l");
        if (!Shown(kPropertyListTitle))
            return false;
        const std::string list = WindowId(kPropertyListTitle);
        return XSession::PollUntil(
            [&] {
                return session_.PointInto(list, kLineWidthRowX, kLineWidthRowY) &&
                       session_.Run("xdotool click --repeat 2 --delay 80 1") == 0 &&
                       XSession::PollUntil([&] { return WindowsTitled(kPropertyListTitle) == 2; }, 3s);
            },
            20s);
    }
};

TEST_F(ZylhostTerminationGuiTest, OneTerminationEndsTheContainerInEveryLoopItCanSitIn)
{
    const struct
    {
        const char* state;
        std::function<bool()> reach;
    } states[] = {
        {"the control's context menu", [this] { return OpenContextMenu(); }},
        {"the Control menu of the menu bar",
         [this] {
             const size_t before = VisibleWindows();
             Keys("F10 Right");
             return XSession::PollUntil([&] { return VisibleWindows() > before; }, 10s);
         }},
        {"the control's Properties",
         [this] {
             Keys("alt+c p");
             return Shown("Zyl Player ActiveX Control Properties");
         }},
        {"the About box",
         [this] {
             Keys("alt+c a");
             return Shown("About Zyl Player");
         }},
        {"the property list",
         [this] {
             Keys("alt+c l");
             return Shown(kPropertyListTitle);
         }},
        {"the property list's value box over it", [this] { return OpenValueBoxOverThePropertyList(); }},
        {"the player on the whole screen",
         [this] {
             return Ask("set FullScreen 1") == "ok" &&
                    XSession::PollUntil([&] { return CoversTheScreen(); }, 10s);
         }},
        {"the box that computes the fog", [this] { return TickTrue3dFog(); }},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        std::error_code error;
        std::filesystem::remove_all(Cache(), error);
        ASSERT_NO_FATAL_FAILURE(RestartHost());
        EXPECT_TRUE(s.reach()) << "not reached";
        EXPECT_EQ(WaitForEnd(), 0) << ReadFile(folder_ / "errors");
        // An aborted fog computation writes no cube, nor any part of one.
        EXPECT_FALSE(std::filesystem::exists(Cache() / "Velquon/Beamvista", error) &&
                     !std::filesystem::is_empty(Cache() / "Velquon/Beamvista", error));
    }
}

// The fog box hands the container's events out from inside the control's computation, with no
// grab and no loop of its own: lines read meanwhile wait, in their order, for the box's end, and
// the quit among them ends the container only then, not beneath the computation. The lines go in
// two reads, so that the first read's lines have run, or been held back, once the second is
// taken; the box is still there after that, or the order could not be seen.
TEST_F(ZylhostTerminationGuiTest, LinesSentUnderTheFogBoxWaitForItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_TRUE(TickTrue3dFog()) << "no fog box";
    const std::string box = WindowId(kFogBoxTitle);
    Send("set FogIntensity 55");
    Send("get FogIntensity");
    Send("call GetVersion");
    ASSERT_TRUE(XSession::PollUntil([&] { return LinesTaken(); }, 20s)) << "the lines were not read";
    Send("quit");
    ASSERT_TRUE(XSession::PollUntil([&] { return LinesTaken(); }, 20s)) << "the quit was not read";
    const bool answered = Answered();
    ASSERT_FALSE(WindowId(kFogBoxTitle).empty()) << "the fog box ended before the order could be seen";
    EXPECT_FALSE(answered) << "answered under the fog box";
    // Enter presses the box's one button, Abort; the first answer finds the box gone.
    ASSERT_TRUE(session_.Activate(box)) << "the fog box took no focus";
    session_.Run("xdotool key Return");
    ASSERT_TRUE(XSession::PollUntil([&] { return Answered(); }, 20s)) << "no answer after the box";
    EXPECT_TRUE(WindowId(kFogBoxTitle).empty()) << "answered before the fog box went";
    EXPECT_EQ(Answer(), "ok");
    EXPECT_EQ(Answer(), "ok 55");
    EXPECT_TRUE(Answer().starts_with("ok ")) << "call GetVersion";
    EXPECT_EQ(Answer(), "ok");
    EXPECT_EQ(WaitForEnd(), 0) << ReadFile(folder_ / "errors");
}

} // namespace
