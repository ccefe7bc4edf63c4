// The real zylhost with the real control library on a private X server with a window manager:
// pages read, objects embedded and shown, the command protocol on standard input and output,
// the control's menus driven by xdotool and read back with zylshot.
#include "apps/host/wx/test_support/zylhost_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zylhost_test;

class ZylhostGuiTest : public ZylhostFixture
{
};

// The page's object comes up with its PARAMs loaded, its events reach the container, its
// properties answer through the protocol, and quitting ends the container cleanly.
TEST_F(ZylhostGuiTest, EmbedsThePagesObjectAndAnswersCommands)
{
    WritePage("<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"320\" height=\"240\">\n"
              "  <param name=\"ForceFog\" value=\"1\">\n"
              "  <param name=\"Src\" value=\"missing.zyl\">\n"
              "</object>\n");
    StartHost();
    // Nothing to play: no laser light.
    EXPECT_EQ(ColouredPixels(), 0);
    EXPECT_EQ(Ask("get ForceFog"), "ok 1");
    EXPECT_EQ(Ask("get Url"), "ok missing.zyl");
    EXPECT_EQ(Ask("set FogIntensity 37.5"), "ok");
    EXPECT_EQ(Ask("get FogIntensity"), "ok 38");
    EXPECT_EQ(Ask("get NoSuchThing"), "error 0x80020006 unknown name NoSuchThing");
    EXPECT_EQ(Ask("call GetVersionX"), "ok 0001000000000001");
    const std::vector<std::string> lines = OutputLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "event ReadyStateChange 4"), lines.end());
    EXPECT_EQ(Ask("quit"), "ok");
    EXPECT_EQ(WaitForEnd(), 0);
}

// A page of 80,000 PARAMs comes up as fast as a small one, the first of each name winning, and
// SIGTERM ends the container cleanly.
TEST_F(ZylhostGuiTest, APageOfEightyThousandParamsIsEmbeddedAtOnce)
{
    constexpr int kParams = 80000;
    std::string page =
        "<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"320\" height=\"240\">\n";
    for (int i = 0; i < kParams; ++i) {
        page += "<param name=\"p" + std::to_string(i) + "\" value=\"" + std::to_string(i) + "\">\n";
    }
    page += "<param name=\"ForceFog\" value=\"1\"><param name=\"FORCEFOG\" value=\"0\">\n</object>\n";
    WritePage(page);
    StartHost();
    EXPECT_EQ(Ask("get ForceFog"), "ok 1");
    EXPECT_EQ(WaitForEnd(), 0) << ReadFile(folder_ / "errors");
}

// Two objects of two sizes (one by the control's class, one by its media type), each with its
// player: without a Frame PARAM the thin playback strip takes the bottom of the object, with
// Frame = 0 the preview fills it. Closing the window ends the container with status 0.
TEST_F(ZylhostGuiTest, TwoObjectsEachGetTheirWindowAndClosingExitsCleanly)
{
    WritePage("<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"320\" "
              "height=\"240\"></object>\n"
              "<object type=\"application/x-velquon-zyl\" width=\"200\" height=\"150\">\n"
              "  <param name=\"Frame\" value=\"0\">\n"
              "</object>\n");
    StartHost();
    const std::string frame = WindowId("zylhost - page.html");
    EXPECT_TRUE(XSession::PollUntil(
        [&] { return HasPreview(frame, 320, 240 / 2, 240 - 1) && HasPreview(frame, 200, 150, 150); }, 20s))
        << ChildrenText(frame) << ReadFile(folder_ / "errors");
    session_.Run("xdotool windowactivate --sync " + frame + " key alt+F4");
    EXPECT_EQ(WaitForEnd(), 0);
}

// A throttled show from the page's folder starts playing before it has all arrived: while
// Loaded still rises, the position moves and the preview is lit; the download completes.
TEST_F(ZylhostGuiTest, AThrottledShowPlaysWhileItArrives)
{
    WriteThrottledPage(10);
    StartHost();
    bool earlyStart = false;
    XSession::PollUntil(
        [&] {
            const double loaded = Number("Loaded");
            earlyStart = loaded > 0 && loaded < 100 && Number("PositionF") > 0;
            return earlyStart || loaded >= 100;
        },
        40s);
    EXPECT_TRUE(earlyStart) << "the show did not play before it had arrived";
    // Channels go dark now and then: the light is looked for a while.
    EXPECT_TRUE(XSession::PollUntil([&] { return ColouredPixels() > kLitShow; }, 20s)) << "no laser light";
    EXPECT_TRUE(XSession::PollUntil([&] { return Number("Loaded") == 100; }, 30s));
    EXPECT_EQ(Ask("quit"), "ok");
    EXPECT_EQ(WaitForEnd(), 0);
}

// A hidden control keeps a new Url pending; showing it starts the load.
TEST_F(ZylhostGuiTest, AHiddenControlLoadsItsUrlOnceShown)
{
    ASSERT_EQ(session_.Run(std::string(ZYLGEN) + " --seconds 5 --servers 1 --channels 1 --form streamable '" +
                           (folder_ / "show.zyl").string() + "' >/dev/null"),
              0);
    WritePage("<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"320\" "
              "height=\"240\"></object>\n");
    StartHost();
    EXPECT_EQ(Ask("verb -3"), "ok");
    EXPECT_EQ(Ask("set Url show.zyl"), "ok");
    EXPECT_EQ(Ask("wait 1000"), "ok");
    EXPECT_EQ(Number("Loaded"), 0);
    EXPECT_EQ(Ask("verb -1"), "ok");
    EXPECT_TRUE(XSession::PollUntil([&] { return Number("Loaded") == 100; }, 20s));
    EXPECT_EQ(Ask("quit"), "ok");
    EXPECT_EQ(WaitForEnd(), 0);
}

// The FullScreen property puts the player on the whole screen and takes it back.
TEST_F(ZylhostGuiTest, FullScreenPropertyTakesTheScreenAndGivesItBack)
{
    WritePage("<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"320\" "
              "height=\"240\"></object>\n");
    StartHost();
    EXPECT_FALSE(CoversTheScreen());
    EXPECT_EQ(Ask("set FullScreen 1"), "ok");
    EXPECT_TRUE(XSession::PollUntil([&] { return CoversTheScreen(); }, 10s));
    EXPECT_EQ(Ask("get FullScreen"), "ok True");
    EXPECT_EQ(Ask("set FullScreen 0"), "ok");
    EXPECT_TRUE(XSession::PollUntil([&] { return !CoversTheScreen(); }, 10s));
    EXPECT_EQ(Ask("get FullScreen"), "ok False");
    EXPECT_EQ(Ask("quit"), "ok");
    EXPECT_EQ(WaitForEnd(), 0);
}

// The boxes that the control opens while its player is full screen, owned by the container's
// window that the full-screen picture covers, stand above the picture however it is clicked: the
// about box and the property page. Once a box has closed, the picture's popup opens again.
TEST_F(ZylhostGuiTest, BoxesOpenedInFullScreenStayAboveThePlayer)
{
    WritePage("<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"320\" "
              "height=\"240\"></object>\n");
    StartHost();
    EXPECT_EQ(Ask("set FullScreen 1"), "ok");
    ASSERT_TRUE(XSession::PollUntil([&] { return CoversTheScreen(); }, 10s));
    const std::string fullScreen = WindowId("Beam Vista");
    const struct
    {
        const char* command;
        const char* title;
    } boxes[] = {
        {"call AboutBox", "About Zyl Player"},
        {"verb -7", "Zyl Player ActiveX Control Properties"},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.title);
        Send(box.command);
        ASSERT_TRUE(PollWhileHostRuns([&] { return !WindowId(box.title).empty(); }, 20s)) << HostState();
        const std::string shown = WindowId(box.title);
        // The window manager raises what is clicked, unless a window transient for it stands above.
        session_.Run("xdotool mousemove --sync 1200 950 click 1 sleep 1");
        EXPECT_TRUE(StackedAbove(session_, shown, fullScreen)) << "the box is behind the picture";
        session_.Run("xdotool windowactivate --sync " + shown + " key Escape");
        EXPECT_EQ(Answer(), "ok");
        session_.Run("xdotool mousemove --sync 1000 800 click 3");
        EXPECT_TRUE(XSession::PollUntil([&] { return PopupMenuShown(session_); }, 10s))
            << "the picture's popup did not open after the box";
        session_.Run("xdotool key Escape");
        ASSERT_TRUE(XSession::PollUntil([&] { return !PopupMenuShown(session_); }, 10s));
    }
    EXPECT_EQ(Ask("quit"), "ok");
    EXPECT_EQ(WaitForEnd(), 0);
}

// The player's context menu while a slow download runs: Stop Loading completes the load with what
// arrived, which goes on playing; Close empties the Url; Reload fetches the last Url again.
TEST_F(ZylhostGuiTest, ContextMenuStopsLoadingClosesAndReloads)
{
    WriteThrottledPage(60);
    StartHost();
    ASSERT_TRUE(XSession::PollUntil([&] { return Number("Loaded") > 0; }, 20s));
    EXPECT_TRUE(ContextMenuKeys("l", [&] { return Number("Loaded") == 100; }));
    EXPECT_EQ(Ask("get Url"), "ok show.zyl");
    EXPECT_TRUE(ContextMenuKeys("c", [&] { return Ask("get Url") == "ok "; }));
    EXPECT_EQ(Number("Loaded"), 0);
    // Reload and Reset Properties share their mnemonic: the first press selects Reload.
    EXPECT_TRUE(
        ContextMenuKeys("r Return", [&] { return Ask("get Url") == "ok show.zyl" && Number("Loaded") > 0; }));
    EXPECT_EQ(Ask("quit"), "ok");
    EXPECT_EQ(WaitForEnd(), 0);
}

// The player's context menu in the control offers About as its last item; it opens the about
// box over the container, and the container quits only once the box is closed.
TEST_F(ZylhostGuiTest, ContextMenuOfThePlayerOpensTheAboutBox)
{
    WritePage("<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"320\" "
              "height=\"240\"></object>\n");
    StartHost();
    const std::string frame = WindowId("zylhost - page.html");
    ASSERT_TRUE(XSession::PollUntil([&] { return HasPreview(frame, 320, 240 / 2, 240 - 1); }, 20s));
    ASSERT_TRUE(ContextMenuKeys("Up Return", [&] { return !WindowId("About Zyl Player").empty(); }));
    // A quit asked for under the modal box waits for it: the control is not taken down beneath it.
    Send("quit");
    session_.Run("sleep 1");
    EXPECT_FALSE(Answered()) << "answered under the about box";
    EXPECT_FALSE(WindowId("About Zyl Player").empty());
    session_.Run("xdotool key Escape");
    EXPECT_EQ(Answer(), "ok");
    EXPECT_EQ(WaitForEnd(), 0);
}

// Every command waits, in its order, for an open menu of the control to end: a property set
// beneath the player's context menu would change the control while the menu's own loop still
// works on it.
TEST_F(ZylhostGuiTest, CommandsWaitForAnOpenMenu)
{
    WritePage("<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"320\" "
              "height=\"240\"></object>\n");
    StartHost();
    const std::string frame = WindowId("zylhost - page.html");
    ASSERT_TRUE(XSession::PollUntil([&] { return HasPreview(frame, 320, 240 / 2, 240 - 1); }, 20s));
    ASSERT_TRUE(OpenContextMenu());
    Send("set FogIntensity 40");
    Send("get FogIntensity");
    session_.Run("sleep 1");
    EXPECT_FALSE(Answered()) << "answered under the menu";
    session_.Run("xdotool key Escape");
    EXPECT_EQ(Answer(), "ok");
    EXPECT_EQ(Answer(), "ok 40");
    EXPECT_EQ(Ask("quit"), "ok");
    EXPECT_EQ(WaitForEnd(), 0);
}

// The demo's page as a user opens it under a window manager: a 640 x 480 control playing a show.
// The window holds the menu bar and the whole control, its playback strip included, and the
// toolkit has nothing to complain of; the control's Properties and the property list, modal
// dialogs opened from the container's menu, paint while the show goes on drawing beside them.
TEST_F(ZylhostGuiTest, TheWholeControlIsInTheWindowAndPlaysBesideItsDialogs)
{
    constexpr int kWidth = 640;
    constexpr int kHeight = 480;
    ASSERT_EQ(session_.Run(std::string(ZYLGEN) +
                           " --seconds 30 --servers 1 --channels 2 --form streamable '" +
                           (folder_ / "show.zyl").string() + "' >/dev/null"),
              0);
    WritePage("<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"" +
              std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) +
              "\">\n  <param name=\"Src\" value=\"show.zyl\">\n</object>\n");
    StartHost();
    const std::string frame = WindowId("zylhost - page.html");
    std::string preview;
    ASSERT_TRUE(XSession::PollUntil(
        [&] {
            for (const auto& [id, width, height] : Children(frame)) {
                if (width == kWidth && height >= kHeight / 2 && height < kHeight) {
                    preview = id;
                }
            }
            return !preview.empty();
        },
        20s))
        << ChildrenText(frame);
    // The control is its preview with the strip below: it ends the object's height below the
    // preview's top.
    WindowPlace window;
    WindowPlace control;
    EXPECT_TRUE(XSession::PollUntil(
        [&] {
            window = PlaceOf(frame);
            control = PlaceOf(preview);
            return control.x >= window.x && control.y >= window.y &&
                   control.x + kWidth <= window.x + window.width &&
                   control.y + kHeight <= window.y + window.height;
        },
        10s))
        << "the control at " << control.x << ", " << control.y << " in a window of " << window.width << " x "
        << window.height << " at " << window.x << ", " << window.y;
    EXPECT_EQ(ReadFile(folder_ / "errors").find("Gtk-CRITICAL"), std::string::npos)
        << ReadFile(folder_ / "errors");

    // The container's modal dialogs of the control, each by its key in the Control menu.
    const struct
    {
        const char* key;
        const char* title;
    } dialogs[] = {{"p", "Zyl Player ActiveX Control Properties"}, {"l", "Property List"}};
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.title);
        session_.Run("xdotool windowactivate --sync " + frame + " key --delay 200 alt+c " + d.key);
        std::string dialog;
        ASSERT_TRUE(XSession::PollUntil([&] { return !(dialog = WindowId(d.title)).empty(); }, 10s));
        // Out of the show's way, at the screen's corner.
        session_.Run("xdotool windowmove " + dialog + " 0 0");
        const auto dark = [](int red, int green, int blue) { return std::max({red, green, blue}) < 64; };
        EXPECT_TRUE(XSession::PollUntil([&] { return CountPixels(dark, dialog) > 0; }, 10s))
            << "the dialog's text is not painted";
        // The show goes on: its light changes while the modal dialog is open.
        int first = -1;
        EXPECT_TRUE(XSession::PollUntil(
            [&] {
                const int lit = ColouredPixels(preview);
                if (lit <= kLitShow) {
                    return false;
                }
                if (first < 0) {
                    first = lit;
                }
                return lit != first;
            },
            20s))
            << "the show stands still under the dialog (" << first << " lit pixels)";
        EXPECT_FALSE(WindowId(d.title).empty());
        session_.Run("xdotool windowactivate --sync " + dialog + " key Escape");
        EXPECT_TRUE(XSession::PollUntil([&] { return WindowId(d.title).empty(); }, 10s));
    }
    EXPECT_EQ(Ask("quit"), "ok");
    EXPECT_EQ(WaitForEnd(), 0);
}

// A page that cannot be read, whose object cannot be shown, or that holds none: the container
// says why in a box over its window, which has a usable size and its menus, and it goes on once
// the box is closed.
enum class PageFile { kWritten, kMissing, kFifo, kFolder };

struct UnshownPage
{
    const char* name;
    // Null where the file holds no page.
    const char* body = nullptr;
    // What the container says; "{store}" stands for the settings database's path.
    std::string reason;
    // What lies where the settings database belongs; null for the session's own database.
    const char* store = nullptr;
    // What lies where the page belongs: the page with its body, or what cannot be read as one.
    PageFile file = PageFile::kWritten;
};

void PrintTo(const UnshownPage& page, std::ostream* out)
{
    *out << page.name;
}

class ZylhostUnshownPageTest : public ZylhostFixture, public testing::WithParamInterface<UnshownPage>
{
};

TEST_P(ZylhostUnshownPageTest, SaysWhyAndGoesOn)
{
    const std::filesystem::path page = folder_ / "page.html";
    switch (GetParam().file) {
    case PageFile::kWritten:
        WritePage(GetParam().body);
        break;
    case PageFile::kMissing:
        break;
    case PageFile::kFifo:
        ASSERT_EQ(mkfifo(page.c_str(), 0600), 0);
        break;
    case PageFile::kFolder:
        std::filesystem::create_directory(page);
        break;
    }
    std::string store;
    std::string reason = GetParam().reason;
    if (GetParam().store != nullptr) {
        store = (folder_ / "unusable.db").string();
        std::ofstream(store, std::ios::binary) << GetParam().store;
        reason.replace(reason.find("{store}"), std::string("{store}").size(), store);
    }
    ASSERT_NO_FATAL_FAILURE(StartHost(store));
    const std::string frame = WindowId("zylhost - page.html");
    std::string box;
    ASSERT_TRUE(PollWhileHostRuns([&] { return !(box = WindowId("zylhost")).empty(); }, 20s))
        << "no box; " << HostState() << "\n"
        << ReadFile(folder_ / "errors");
    EXPECT_NE(ReadFile(folder_ / "errors").find(reason), std::string::npos) << ReadFile(folder_ / "errors");
    const WindowPlace window = PlaceOf(frame);
    EXPECT_GE(window.width, 320);
    EXPECT_GE(window.height, 240);
    session_.Run("xdotool windowactivate --sync " + box + " key Return");
    EXPECT_TRUE(PollWhileHostRuns([&] { return WindowId("zylhost").empty(); }, 10s)) << HostState();
    // The Control menu opens by its key.
    const size_t windows = VisibleWindows();
    session_.Run("xdotool windowactivate --sync " + frame + " key alt+c");
    EXPECT_TRUE(PollWhileHostRuns([&] { return VisibleWindows() > windows; }, 10s))
        << "no Control menu; " << HostState();
    session_.Run("xdotool key Escape");
    EXPECT_EQ(Ask("get Url"), "error 0x80004005 no object");
    EXPECT_EQ(Ask("quit"), "ok");
    EXPECT_EQ(WaitForEnd(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, ZylhostUnshownPageTest,
    testing::Values(
        UnshownPage{"NoObject", "<p>nothing to play</p>\n", "page.html: the page holds no object"},
        UnshownPage{"UnknownClass",
                    "<object classid=\"clsid:11111111-2222-3333-4444-555555555555\" width=\"200\" "
                    "height=\"100\"></object>\n",
                    "object 1: class {11111111-2222-3333-4444-555555555555} is not served by "},
        // The settings database unusable: the library beside cannot register, and the database
        // is named as the cause, as --regserver names it.
        UnshownPage{"UnusableStore",
                    "<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"320\" "
                    "height=\"240\"></object>\n",
                    "failed: 0x80040200: the settings database {store} could not be written (file is not a "
                    "database)",
                    "not a database, only text where its header belongs"},
        UnshownPage{
            .name = "Missing", .reason = "page.html: No such file or directory", .file = PageFile::kMissing},
        // Refused at once: opened to be read, a FIFO would hold the container until a writer came.
        UnshownPage{.name = "Fifo", .reason = "page.html: Not a regular file!", .file = PageFile::kFifo},
        UnshownPage{.name = "Folder", .reason = "page.html: Is a directory", .file = PageFile::kFolder}),
    [](const testing::TestParamInfo<UnshownPage>& info) { return std::string(info.param.name); });

// An object larger than the window system takes, or than the screen, is shown at the largest size
// the screen shows whole beside the menu bar, the page's margins and the window's frame: the
// container comes up within seconds, says so, shows the whole control, its playback strip
// included, answers and ends on SIGTERM.
class ZylhostHugeObjectTest : public ZylhostFixture, public testing::WithParamInterface<std::pair<int, int>>
{
  protected:
    // The size the container says it shows the object at, the last time it says so; 0 x 0 before.
    std::pair<int, int> ShownSize() const
    {
        const std::string said = ReadFile(folder_ / "errors");
        const std::string note = "object 1: larger than the screen; shown at ";
        const size_t at = said.rfind(note);
        std::pair<int, int> size;
        if (at != std::string::npos) {
            char times = 0;
            std::istringstream(said.substr(at + note.size())) >> size.first >> times >> size.second;
        }
        return size;
    }
};

TEST_P(ZylhostHugeObjectTest, IsShownAtTheScreensSize)
{
    const auto [pageWidth, pageHeight] = GetParam();
    WritePage("<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"" +
              std::to_string(pageWidth) + "\" height=\"" + std::to_string(pageHeight) + "\"></object>\n");
    StartHost();
    const std::string frame = WindowId("zylhost - page.html");
    std::string screen;
    session_.Run("xdotool getdisplaygeometry", &screen);
    int screenWidth = 0;
    int screenHeight = 0;
    std::istringstream(screen) >> screenWidth >> screenHeight;
    // The control is its player's preview with the playback strip below: it ends the object's
    // height below the preview's top. The window's client area, and with it the control, lies on
    // the screen; the container learns the window manager's frame late, and fits the object again.
    std::pair<int, int> shown;
    WindowPlace window;
    WindowPlace control;
    EXPECT_TRUE(XSession::PollUntil(
        [&] {
            shown = ShownSize();
            window = PlaceOf(frame);
            for (const auto& [id, width, height] : Children(frame)) {
                if (width == shown.first && height > shown.second / 2 && height < shown.second) {
                    control = PlaceOf(id);
                    return shown.first > screenWidth / 2 && shown.second > screenHeight / 2 &&
                           control.x >= window.x && control.y >= window.y &&
                           control.x + shown.first <= window.x + window.width &&
                           control.y + shown.second <= window.y + window.height && window.x >= 0 &&
                           window.y >= 0 && window.x + window.width <= screenWidth &&
                           window.y + window.height <= screenHeight;
                }
            }
            return false;
        },
        20s))
        << "shown at " << shown.first << " x " << shown.second << ", the control at " << control.x << ", "
        << control.y << " in a window of " << window.width << " x " << window.height << " at " << window.x
        << ", " << window.y << "\n"
        << ChildrenText(frame) << ReadFile(folder_ / "errors");
    EXPECT_EQ(Ask("get Frame"), "ok 1");
    EXPECT_EQ(WaitForEnd(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sides, ZylhostHugeObjectTest,
                         testing::Values(std::pair{2000, 1500}, std::pair{50000, 50000},
                                         std::pair{65535, 65535}));

} // namespace
