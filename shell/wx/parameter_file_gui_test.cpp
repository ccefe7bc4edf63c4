// A user of the real ZylPlayer saving the look over a parameter file that is already there, on a
// private X server with a window manager, driven by xdotool: the player asks before it replaces
// the file; No keeps the file's bytes and brings the chooser back, Yes replaces them; loading the
// file brings its values back. Values are set by clearing a field's text with the keys and typing,
// so the journey does not depend on what a field selects; what the player did is read from the
// files it wrote.
#include "foundation/archives/archive_file.h"
#include "platform/wx/test_support/x_session.h"
#include "preview/settings_file.h"
#include "shell/wx/test_support/file_chooser_leak_options.h"
#include "shell/wx/test_support/parameter_dialog_layout.h"
#include "shell/wx/test_support/player_gui_fixture.h"
#include "shell/wx/test_support/player_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* kFrameTitle = "Zyl Player - show.zyl";
constexpr const char* kDialogTitle = "Zyl Player Properties";
// The save chooser and the question about replacing a file both carry the chooser's title.
constexpr const char* kSaveTitle = "Save As";
constexpr const char* kOpenTitle = "Open";

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ParameterFileGuiTest : public PlayerGuiFixture
{
  protected:
    ParameterFileGuiTest() : PlayerGuiFixture(SharedSession<ParameterFileGuiTest>(), "zyl_parameter_file") {}

    std::string WindowTitled(const std::string& wanted) const { return ::WindowTitled(session_, wanted); }
    bool Shown(const std::string& title)
    {
        return XSession::PollUntil([&] { return !WindowTitled(title).empty(); }, 20s);
    }
    bool Gone(const std::string& title)
    {
        return XSession::PollUntil([&] { return WindowTitled(title).empty(); }, 20s);
    }
    int WidthOf(const std::string& window) const
    {
        std::string size;
        session_.Run(std::string(ZYLSHOT) + " size " + window, &size);
        int width = 0;
        std::istringstream(size) >> width;
        return width;
    }

    void ClickIn(const std::string& window, Point at)
    {
        session_.Run("xdotool windowactivate --sync " + window + " mousemove --sync --window " + window +
                     " " + std::to_string(at.x) + " " + std::to_string(at.y) + " sleep 0.2 click 1");
    }
    // Clears the field's text with the keys, types the value and commits it with Enter.
    void SetField(Point field, const std::string& value)
    {
        ClickIn(dialog_, field);
        std::string keys = "xdotool key --delay 50 End";
        for (int i = 0; i < 16; ++i)
            keys += " BackSpace";
        session_.Run(keys + " type --delay 80 '" + value + "'");
        session_.Run("xdotool key Return");
    }

    // Types a path into the chooser titled `title` that a toolbar button opens, and presses Enter.
    // The chooser's name field needs the focus, which it takes a moment after it appears.
    void ChooseFile(Point button, const std::string& title, const std::string& path)
    {
        ClickIn(dialog_, button);
        ASSERT_TRUE(Shown(title)) << title;
        chooser_ = WindowTitled(title);
        session_.Run("xdotool windowactivate --sync " + chooser_ + " sleep 1");
        if (title == kOpenTitle)
            session_.Run("xdotool type --delay 50 /");
        session_.Run("xdotool sleep 0.5 key --delay 50 ctrl+a type --delay 50 '" + path + "'");
        session_.Run("xdotool sleep 0.5 key Return");
    }
    // The question whether to replace a file: a window of the chooser's title, but narrower than it.
    std::string Question()
    {
        const int chooserWidth = WidthOf(chooser_);
        std::string question;
        XSession::PollUntil(
            [&] {
                for (const std::string& window : WindowsTitled(session_, kSaveTitle)) {
                    if (window != chooser_ && WidthOf(window) < chooserWidth)
                        question = window;
                }
                return !question.empty();
            },
            20s);
        return question;
    }
    void Answer(const std::string& question, const std::string& key)
    {
        session_.Run("xdotool windowactivate --sync " + question + " sleep 0.5 key " + key);
    }

    LBeamvistaPars Saved(const std::string& path)
    {
        LSettingsFileContent content;
        LArchiveFile file(path.c_str(), kArchiveFileRead, true);
        EXPECT_TRUE(ReadSettingsFile(file, content)) << path;
        return content.pars;
    }

    XSession& session_ = display_;
    std::string dialog_;
    std::string chooser_;
};

TEST_F(ParameterFileGuiTest, SavingOverAFileAsksFirstAndLoadingBringsItsValuesBack)
{
    const std::string show = folder_ + "/show.zyl";
    ASSERT_EQ(
        session_.Run(std::string(ZYLGEN) + " --seconds 60 --servers 1 --channels 1 --still-circle " + show),
        0);
    player_ =
        session_.Start({"/usr/bin/env", "SDL_AUDIODRIVER=dummy", FileChooserLeakOptions(), ZYL_PLAYER, show});
    ASSERT_GT(player_, 0);
    ASSERT_TRUE(Shown(kFrameTitle));
    session_.Run("xdotool windowactivate --sync " + WindowTitled(kFrameTitle) + " key p");
    ASSERT_TRUE(Shown(kDialogTitle));
    dialog_ = WindowTitled(kDialogTitle);

    // A file of the user's, saved with fog at a half.
    const std::string look = folder_ + "/look.zyp";
    SetField(kFogIntensity, "0.5");
    ASSERT_NO_FATAL_FAILURE(ChooseFile(kSave, kSaveTitle, look));
    ASSERT_TRUE(Gone(kSaveTitle)) << "a new name asked a question";
    ASSERT_TRUE(XSession::PollUntil([&] { return std::filesystem::exists(look); }, 10s));
    const std::string halfBytes = FileBytes(look);
    EXPECT_FLOAT_EQ(Saved(look).o_fog_intensity, 0.5f);

    // Saved again over it, typed without its extension: the question comes; No brings the chooser
    // back, which is cancelled, and the file keeps its bytes.
    SetField(kFogIntensity, "0.7");
    ASSERT_NO_FATAL_FAILURE(ChooseFile(kSave, kSaveTitle, folder_ + "/look"));
    const std::string question = Question();
    ASSERT_FALSE(question.empty()) << "no question before replacing the file";
    std::filesystem::create_directories(ZYL_SHOTS);
    session_.Run(std::string(ZYLSHOT) + " png " + ZYL_SHOTS + "/replace-question.png " + question);
    Answer(question, "alt+n");
    ASSERT_TRUE(XSession::PollUntil(
        [&] {
            const std::string chooser = WindowTitled(kSaveTitle);
            return !chooser.empty() && chooser != question && WidthOf(chooser) > WidthOf(question);
        },
        20s))
        << "No did not bring the chooser back";
    Answer(WindowTitled(kSaveTitle), "Escape");
    ASSERT_TRUE(Gone(kSaveTitle));
    EXPECT_EQ(FileBytes(look), halfBytes) << "No replaced the file";

    // Yes replaces it.
    ASSERT_NO_FATAL_FAILURE(ChooseFile(kSave, kSaveTitle, look));
    const std::string again = Question();
    ASSERT_FALSE(again.empty()) << "no question the second time";
    Answer(again, "alt+y");
    ASSERT_TRUE(Gone(kSaveTitle));
    ASSERT_TRUE(XSession::PollUntil([&] { return FileBytes(look) != halfBytes; }, 10s))
        << "Yes kept the file";
    EXPECT_FLOAT_EQ(Saved(look).o_fog_intensity, 0.7f);
    const std::string sevenBytes = FileBytes(look);

    // Another value, then the file loaded: saved anew, the look is the file's to the byte.
    SetField(kFogIntensity, "0.3");
    ASSERT_NO_FATAL_FAILURE(ChooseFile(kLoad, kOpenTitle, look));
    ASSERT_TRUE(Gone(kOpenTitle));
    const std::string check = folder_ + "/check.zyp";
    ASSERT_NO_FATAL_FAILURE(ChooseFile(kSave, kSaveTitle, check));
    ASSERT_TRUE(Gone(kSaveTitle));
    ASSERT_TRUE(XSession::PollUntil([&] { return std::filesystem::exists(check); }, 10s));
    EXPECT_TRUE(XSession::PollUntil([&] { return FileBytes(check) == sevenBytes; }, 10s))
        << "loading did not bring the file's values back";
    EXPECT_FLOAT_EQ(Saved(check).o_fog_intensity, 0.7f);
    EXPECT_EQ(session_.Stop(player_), 0);
    player_ = -1;
}

} // namespace
