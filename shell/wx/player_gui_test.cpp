// The real ZylPlayer on a private X server with a window manager, driven by xdotool and read back
// with zylshot.
#include "platform/wx/test_support/x_session.h"
#include "shell/wx/test_support/player_gui_fixture.h"
#include "shell/wx/test_support/player_windows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Limits, not expectations: a sanitized player on a machine busy with other work may take many
// seconds to show its frame or to end, and a test that gave up sooner would fail for the machine's
// sake, not the player's.
constexpr auto kStartLimit = 60s;
constexpr auto kEndLimit = 30s;
// The View menu's place on the menu bar.
constexpr int kViewMenu = 2;

class PlayerGuiTest : public PlayerGuiFixture
{
  protected:
    PlayerGuiTest() : PlayerGuiFixture(SharedSession<PlayerGuiTest>(), "zyl_player") {}

    void SetUpCase() override
    {
        player_ = session_.Start({ZYL_PLAYER});
        ASSERT_GT(player_, 0);
        ASSERT_TRUE(XSession::PollUntil([this] { return !FrameId().empty(); }, kStartLimit))
            << "no frame titled Zyl Player";
    }

    // The frame's window id, from the titles on the screen.
    std::string FrameId() const { return WindowTitled(session_, "Zyl Player"); }

    // The preview: the frame's largest child window, as "id width height".
    bool Preview(std::string& id, int& width, int& height) const
    {
        const ShownWindow preview = LargestChild(session_, FrameId());
        if (preview.width > 0)
            id = preview.id;
        width = preview.width;
        height = preview.height;
        return width > 0;
    }

    // Chooses an item of the View menu, `downs` steps down it.
    void ChooseViewItem(int downs) { ChooseMenuItem(FrameId(), kViewMenu, downs); }

    XSession& session_ = display_;
};

TEST_F(PlayerGuiTest, FrameShowsABlackPreview)
{
    std::string id;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(XSession::PollUntil([&] { return Preview(id, width, height); }, 10s));
    std::string colour;
    session_.Run(std::string(ZYLSHOT) + " pixel " + std::to_string(width / 2) + " " +
                     std::to_string(height / 2) + " " + id,
                 &colour);
    EXPECT_EQ(colour, "0 0 0\n");
}

TEST_F(PlayerGuiTest, SizeItemsMakeThePreviewExactlyThatSize)
{
    struct Case
    {
        int downs;
        int width;
        int height;
    };
    for (const Case c : {Case{1, 320, 240}, Case{4, 1024, 768}, Case{2, 640, 480}, Case{3, 800, 600}}) {
        SCOPED_TRACE(c.width);
        ChooseViewItem(c.downs);
        std::string id;
        int width = 0;
        int height = 0;
        EXPECT_TRUE(XSession::PollUntil(
            [&] { return Preview(id, width, height) && width == c.width && height == c.height; }, 10s))
            << width << " x " << height;
    }
}

// Keys reach the preview through the view: size keys, then Ctrl+C puts the picture on the X
// clipboard, where another program finds it at the preview's size.
TEST_F(PlayerGuiTest, KeysReachThePreviewThroughTheViewAndCopyReachesTheClipboard)
{
    const std::string frame = FrameId();
    for (const auto& [key, width, height] : {std::tuple{"F3", 640, 480}, std::tuple{"F2", 320, 240}}) {
        SCOPED_TRACE(key);
        session_.Run("xdotool windowactivate --sync " + frame + " key " + key);
        std::string id;
        int w = 0;
        int h = 0;
        EXPECT_TRUE(XSession::PollUntil([&] { return Preview(id, w, h) && w == width && h == height; }, 10s))
            << w << " x " << h;
    }
    session_.Run("xdotool windowactivate --sync " + frame + " key ctrl+c");
    std::string size;
    EXPECT_TRUE(XSession::PollUntil(
        [&] { return session_.Run(std::string(ZYLSHOT) + " clipboard", &size) == 0 && size == "320 240\n"; },
        10s))
        << size;
}

TEST_F(PlayerGuiTest, TerminationAndClosingExitWithZero)
{
    EXPECT_EQ(session_.Stop(player_, kEndLimit), 0);
    player_ = session_.Start({ZYL_PLAYER});
    ASSERT_TRUE(XSession::PollUntil([this] { return !FrameId().empty(); }, kStartLimit));
    session_.Run("xdotool windowactivate --sync " + FrameId() + " key alt+F4");
    EXPECT_EQ(session_.WaitForExit(player_, kEndLimit), 0);
    player_ = -1;
}

// A box that waits for its OK (here, a show that cannot be opened) does not keep the program
// from ending when it is told to.
TEST_F(PlayerGuiTest, TerminationEndsAProgramThatShowsAMessageBox)
{
    EXPECT_EQ(session_.Stop(player_, kEndLimit), 0);
    const std::string broken = folder_ + "/not_a_show.zyl";
    std::ofstream(broken, std::ios::binary) << "not a show";
    player_ = session_.Start({ZYL_PLAYER, broken});
    ASSERT_TRUE(XSession::PollUntil([this] { return !WindowTitled(session_, "OpenZyl failed!").empty(); },
                                    kStartLimit));
    EXPECT_EQ(session_.Stop(player_, kEndLimit), 0);
    player_ = -1;
}

// The command line's shows are opened while the frame is being made, one box for each that fails:
// one signal during the first box ends the program, with every box still to come, and nothing of
// the frame or its preview is freed under the opening. A FIFO among them is refused at once.
TEST_F(PlayerGuiTest, OneTerminationDuringTheStartUpsBoxesEndsTheProgram)
{
    EXPECT_EQ(session_.Stop(player_, kEndLimit), 0);
    std::vector<std::string> command{ZYL_PLAYER};
    for (const char* name : {"broken1.zyl", "broken2.zyl", "broken3.zyl"}) {
        command.push_back(folder_ + "/" + name);
        std::ofstream(command.back(), std::ios::binary) << "not a show";
    }
    command.push_back(folder_ + "/pipe.zyl");
    ASSERT_EQ(::mkfifo(command.back().c_str(), 0600), 0);
    player_ = session_.Start(command);
    ASSERT_TRUE(XSession::PollUntil([this] { return !WindowTitled(session_, "OpenZyl failed!").empty(); },
                                    kStartLimit));
    EXPECT_EQ(session_.Stop(player_, kEndLimit), 0);
    player_ = -1;
}

// A path is bytes: a show named with bytes that are no UTF-8 is opened by them, and the title
// shows its name with those bytes replaced.
TEST_F(PlayerGuiTest, AShowNamedWithBytesThatAreNoUtf8OpensAndNamesItself)
{
    EXPECT_EQ(session_.Stop(player_, kEndLimit), 0);
    const std::string show = folder_ + "/caf\xE9.zyl";
    ASSERT_EQ(session_.Run(std::string(ZYLGEN) + " --seconds 30 '" + show + "'"), 0);
    player_ = session_.Start({ZYL_PLAYER, show});
    EXPECT_TRUE(XSession::PollUntil(
        [this] { return !WindowTitled(session_, "Zyl Player - caf\xEF\xBF\xBD.zyl").empty(); }, kStartLimit));
    EXPECT_EQ(session_.Stop(player_, kEndLimit), 0);
    player_ = -1;
}

// Without a display to open, the player says why, in the toolkit's words, and ends: it used to
// say only that the box meant for the reason could not be made.
TEST_F(PlayerGuiTest, WithoutADisplayItSaysWhyAndEnds)
{
    std::string said;
    EXPECT_NE(session_.Run("timeout 60 env -u DISPLAY " + std::string(ZYL_PLAYER) + " 2>&1", &said), 0);
    EXPECT_TRUE(said.starts_with("ZylPlayer: Unable to initialize GTK+, is DISPLAY set properly?\n")) << said;
    EXPECT_EQ(said.find("GtkMessageDialog"), std::string::npos) << said;
}

} // namespace
