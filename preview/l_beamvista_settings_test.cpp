// Parameter files, resets, a show's own settings and background pictures on the real preview
// with its parameters, in the fake window system, against files in a folder of the test's own.
#include "foundation/archives/archive_file.h"
#include "foundation/archives/archive_xstring.h"
#include "foundation/files/test_support/temp_folder.h"
#include "foundation/pictures/h_image.h"
#include "foundation/pictures/test_support/picture_fixtures.h"
#include "platform/core/test_support/message_box_fake.h"
#include "preview/settings_file.h"
#include "preview/test_support/preview_test_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A show's own settings as the show carries them: a tagged parameter stream of the show group.
XAString ShowSettingsText(float fogIntensity)
{
    // Only the fog intensity is set here; every other field is whatever a fresh LBeamvistaPars
    // holds, so tests can pick out the show's value by that one field.
    LBeamvistaPars pars;
    pars.o_fog_intensity = fogIntensity;
    LArchiveXString archive;
    archive.OpenWrite(0);
    // Only the show groups go into the stream, which is the form SetFileParameters takes in the
    // tests below.
    pars.Write(archive, kBeamvistaShowGroups);
    // The text is taken while the archive is still open; Close comes after.
    XAString text = archive.TakeString();
    archive.Close();
    return text;
}

// Reads the whole file as raw bytes; a missing file gives an empty string, because the iterator
// stops at once on a failed stream.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream truncates an existing file and is flushed and closed at the end of the
    // statement, so the bytes are on disk when the next line runs.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorted so tests can compare against a fixed list whatever order the directory yields.
    std::sort(names.begin(), names.end());
    return names;
}

class PreviewSettingsTest : public PreviewTest
{
  protected:
    PreviewSettingsTest()
    {
        const UiRect rect = kViewRect;
        // The preview is created as a child of the fixture's view with kViewRect; a failure is
        // recorded but construction goes on.
        EXPECT_TRUE(preview_.CreateAsChild(view_, &rect));
        // Two pixels in one row give every test a small readable picture.bmp in its own folder.
        const uint32_t pixels[2] = {0x00FF0000, 0x0000FF00};
        const HImageRef image = HImageFromData(nullptr, 2, 1, 4, kImageTrueColour, 0, nullptr, pixels);
        EXPECT_FALSE(image->SaveBmp(File("picture.bmp").c_str()).Failed());
    }
    // Every path a test builds lies inside the test's own temporary folder.
    std::string File(const char* name) const { return folder_ + "/" + name; }
    const LBeamvistaPars& Live() const { return preview_.LivePars(); }
    static void SetFog(float value)
    {
        ChangeParameters([value](LBeamvistaPars& pars) { pars.o_fog_intensity = value; });
    }
    // The value that resets and cleared show settings are expected to return to.
    static float DefaultFog() { return BeamvistaDefaultPars().o_fog_intensity; }

    // temp_ is declared before folder_, and members initialise in declaration order, so
    // temp_.Path() is ready when folder_ is built.
    TempFolder temp_{"zyl_settings"};
    const std::string folder_ = temp_.Path().string();
    FakeMessageBox boxes_;
    // Declared last, preview_ is destroyed first, before the message box fake and the folder it
    // works in.
    TestPreview preview_;
};

TEST_F(PreviewSettingsTest, SavedLookWithItsPictureComesBackOnLoad)
{
    // Slot -1 lets the preview pick the slot; the checks below find the picture in slot 0.
    ASSERT_TRUE(preview_.LoadBackgroundImage(File("picture.bmp").c_str(), -1, nullptr));
    SetFog(0.25f);
    // The saved file carries both the fog of 0.25 and the background picture.
    ASSERT_TRUE(preview_.SaveSettingsFile(File("look.zyp").c_str()));

    SetFog(0.75f);
    // The picture is removed so the load below must bring it back from the file.
    ASSERT_TRUE(preview_.RemoveBackgroundImage(0));
    EXPECT_FALSE(preview_.HasBackgroundPicture(0));
    ASSERT_TRUE(preview_.LoadSettingsFile(File("look.zyp").c_str()));
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 0.25f);
    EXPECT_EQ(std::string(Live().o_bg0_filename.CStr()), File("picture.bmp"));
    EXPECT_TRUE(preview_.HasBackgroundPicture(0));
    // No message box means the load met no error.
    EXPECT_TRUE(boxes_.shown.empty());

    // Dropped, the file is loaded the same way.
    SetFog(0.75f);
    // OnDropFiles passes the names to the playback's OpenDropped; fog returning to 0.25 shows the
    // .zyp file was taken as settings.
    preview_.OnDropFiles({File("look.zyp")});
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 0.25f);
}

TEST_F(PreviewSettingsTest, AFileNamingABackgroundWithoutItsPictureEmptiesTheSlot)
{
    ASSERT_TRUE(preview_.LoadBackgroundImage(File("picture.bmp").c_str(), 0, nullptr));
    // The live parameters now name picture.bmp in slot 0.
    LBeamvistaPars pars = Live();
    LArchiveFile file(File("named.zyp").c_str(), kArchiveFileCreate, true);
    // An empty picture set is written, so the file names slot 0's picture but holds no picture
    // data for it.
    WriteSettingsFile(file, pars, {});
    ASSERT_TRUE(file.Close());
    ASSERT_TRUE(preview_.LoadSettingsFile(File("named.zyp").c_str()));
    // The slot is emptied rather than filled from the named file on disk, though the name still
    // stands in the parameters.
    EXPECT_FALSE(preview_.HasBackgroundPicture(0));
    EXPECT_EQ(std::string(Live().o_bg0_filename.CStr()), File("picture.bmp"));
}

// A small file holding a picture larger than any preview shows: the picture is refused, with its
// name and why, and the rest of the file is taken; its bytes stay, so saving again keeps them.
TEST_F(PreviewSettingsTest, APictureTooLargeToShowIsRefusedAndTheRestIsLoaded)
{
    // A uniform grey picture compresses to few bytes, while its 16384 x 16384 size exceeds the
    // 4096 x 4096 limit named in the message below.
    const fixtures::Bytes png = fixtures::WriteUniformGreyPng(16384, 16384, 128);
    LArchiveXString record;
    record.OpenWrite(0);
    // The record is built field by field: version, counted picture bytes, name, then one float per
    // picture parameter.
    record.WriteVersion(0, 0);
    record.WriteCounted(png.data(), static_cast<int32_t>(png.size()));
    record.WriteString(XAString("bomb.png"));
    // The float count comes from LLaserPreviewBitmap, so the record keeps in step with it.
    for (int i = 0; i < LLaserPreviewBitmap::kParameterCount; ++i)
        record.WriteFloat(1);
    const XAString recordBytes = record.TakeString();
    LArchiveXString reader;
    ASSERT_TRUE(reader.OpenRead(recordBytes, -1));
    LSettingsPictures pictures;
    // Reading the record into slot 1 checks that the hand-built layout is one LSettingsPictures
    // accepts.
    pictures[1].Read(reader);
    ASSERT_FALSE(reader.Status().Failed());
    LBeamvistaPars pars = Live();
    pars.o_fog_intensity = 0.25f;
    // The parameters name the picture and switch slot 1 on, so the loader tries to show it.
    pars.BgFilename(1) = "bomb.png";
    pars.BgSwitch(1) = 1;
    LArchiveFile file(File("bomb.zyp").c_str(), kArchiveFileCreate, true);
    WriteSettingsFile(file, pars, pictures);
    ASSERT_TRUE(file.Close());

    // The load still succeeds: one refused picture does not fail the whole file.
    EXPECT_TRUE(preview_.LoadSettingsFile(File("bomb.zyp").c_str()));
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 0.25f);
    // Slot 1 still counts as holding a picture, since its bytes are kept though not shown.
    EXPECT_TRUE(preview_.HasBackgroundPicture(1));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].title, "Load failed");
    // The message gives the file, a blank line, then the picture's name and the reason.
    EXPECT_EQ(boxes_.shown[0].text,
              File("bomb.zyp") + "\n\nbomb.png: Picture larger than 4096 x 4096 pixels!");
}

TEST_F(PreviewSettingsTest, AFailedLoadChangesNothing)
{
    ASSERT_TRUE(preview_.LoadBackgroundImage(File("picture.bmp").c_str(), -1, nullptr));
    SetFog(0.25f);
    ASSERT_TRUE(preview_.SaveSettingsFile(File("look.zyp").c_str()));
    // The whole saved file is kept so a shortened copy can be cut from it.
    const std::string whole = FileBytes(File("look.zyp"));
    // Short of the window size's presence: the trailer after it is not read.
    WriteBytes(File("short.zyp"), whole.substr(0, whole.size() - 6));
    ASSERT_TRUE(preview_.RemoveBackgroundImage(0));
    SetFog(0.75f);
    // A snapshot of every group, compared after each failed load.
    const LBeamvistaPars before = Live();

    EXPECT_FALSE(preview_.LoadSettingsFile(File("short.zyp").c_str()));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].title, "Loadi failed!");
    EXPECT_EQ(boxes_.shown[0].text, File("short.zyp") + "\n\nEnd of file!");
    EXPECT_EQ(boxes_.shown[0].icon, MessageBoxIcon::Error);
    // IsEqual over all groups shows the partial read changed no parameter.
    EXPECT_TRUE(Live().IsEqual(before, kBeamvistaAllGroups));
    // The picture removed before the load stays gone.
    EXPECT_FALSE(preview_.HasBackgroundPicture(0));

    EXPECT_FALSE(preview_.LoadSettingsFile(File("missing.zyp").c_str()));
    // A missing file fails as well and shows its own box, the second one.
    EXPECT_EQ(boxes_.shown.size(), 2u);

    // A FIFO would hold the open until something wrote to it: refused at once, with its reason.
    ASSERT_EQ(::mkfifo(File("pipe.zyp").c_str(), 0600), 0);
    EXPECT_FALSE(preview_.LoadSettingsFile(File("pipe.zyp").c_str()));
    ASSERT_EQ(boxes_.shown.size(), 3u);
    EXPECT_EQ(boxes_.shown[2].text, File("pipe.zyp") + "\n\nNot a regular file!");
    EXPECT_TRUE(Live().IsEqual(before, kBeamvistaAllGroups));
}

TEST_F(PreviewSettingsTest, AWindowSizeFromAFileIsTakenOnlyWhenTheScreensHoldIt)
{
    // Builds a whole settings file by hand, the live file groups followed by the stored width and
    // height, so the size can be any value.
    const auto sizedFile = [this](int32_t width, int32_t height) {
        LArchiveXString body;
        body.OpenWrite(0);
        body.WriteVersion(2, 0);
        Live().Write(body, kBeamvistaFileGroups);
        body.WriteCount(-1);
        body.WriteBool(false);
        body.WriteBool(true);
        body.WriteI32(width);
        body.WriteI32(height);
        WriteBytes(File("sized.zyp"), std::string(body.TakeString().View()));
        body.Close();
        return File("sized.zyp");
    };
    struct Case
    {
        int32_t width, height;
        UiSize frame;
    };
    // The frame's size before any load; each expected size is an offset from it.
    const UiSize start = ui_.WindowSizeOf(frame_);
    // Cases run in order on one frame. Width 0 leaves the frame as it was. 1000 x 700 grows it by
    // the difference from 640 x 480, so an 800 x 600 start becomes 1160 x 820. 40000 x 40000 is
    // not taken, so the frame keeps the previous case's size.
    const Case cases[] = {
        {0, 480, start},
        {1000, 700, {start.width + 1000 - 640, start.height + 700 - 480}},
        {40000, 40000, {start.width + 1000 - 640, start.height + 700 - 480}},
    };
    for (const Case& c : cases) {
        // The load succeeds in every case; only the window size is taken or left.
        EXPECT_TRUE(preview_.LoadSettingsFile(sizedFile(c.width, c.height).c_str())) << c.width;
        EXPECT_EQ(ui_.WindowSizeOf(frame_).width, c.frame.width) << c.width;
        EXPECT_EQ(ui_.WindowSizeOf(frame_).height, c.frame.height) << c.width;
    }
}

// Saves in a child process whose files may not grow beyond a few bytes.
bool SaveWithFileSizeLimit(const std::string& path)
{
    // The limit is set in a child so the test process keeps its own file size limit.
    const pid_t child = ::fork();
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // child, so the save has to report the failure itself.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits of 16 bytes.
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Exit code 0 only when SaveSettingsFileAt reports success; _exit skips the exit handlers
        // and stdio buffers copied from the parent.
        const CError status = SaveSettingsFileAt(path.c_str(), LBeamvistaPars(), {});
        ::_exit(status.Failed() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // True only for a normal exit with code 0; a child ended by a signal counts as a failed save.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PreviewSettingsTest, AFailedSaveKeepsTheOldFileAndLeavesNothingBehind)
{
    const std::string target = File("look.zyp");
    WriteBytes(target, "the old file");
    EXPECT_FALSE(SaveWithFileSizeLimit(target));
    // The failed save leaves the old content untouched.
    EXPECT_EQ(FileBytes(target), "the old file");
    // Only the two earlier names remain, so the save left no temporary or partial file in the
    // folder.
    EXPECT_EQ(FolderNames(folder_), (std::vector<std::string>{"look.zyp", "picture.bmp"}));

    // A folder that takes no new files.
    const std::string locked = File("locked");
    fs::create_directory(locked);
    WriteBytes(locked + "/look.zyp", "the old file");
    // Read and search only: files in the folder can be opened, but none can be created.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Root ignores permission bits, so these checks run only for other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(preview_.SaveSettingsFile((locked + "/look.zyp").c_str()));
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].title, "Saving failed");
        // rfind at position 0 checks that the text starts with the path and a blank line, whatever
        // reason follows.
        EXPECT_EQ(boxes_.shown[0].text.rfind(locked + "/look.zyp\n\n", 0), 0u) << boxes_.shown[0].text;
        EXPECT_EQ(FileBytes(locked + "/look.zyp"), "the old file");
        EXPECT_EQ(FolderNames(locked), (std::vector<std::string>{"look.zyp"}));
    }
    // Write permission is restored so the temporary folder can be removed afterwards.
    fs::permissions(locked, fs::perms::owner_all);

    // A folder that does not exist.
    EXPECT_FALSE(preview_.SaveSettingsFile(File("none/look.zyp").c_str()));
    // The save does not create the missing folder.
    EXPECT_FALSE(fs::exists(File("none")));
    // back() is used because the number of earlier boxes depends on whether the locked case ran.
    EXPECT_EQ(boxes_.shown.back().title, "Saving failed");
}

TEST_F(PreviewSettingsTest, SavingThroughALinkReplacesTheFileItNames)
{
    const std::string real = File("real.zyp");
    WriteBytes(real, "old");
    fs::create_symlink(real, File("link.zyp"));
    ASSERT_TRUE(preview_.SaveSettingsFile(File("link.zyp").c_str()));
    // The link itself is still a link after the save.
    EXPECT_TRUE(fs::is_symlink(File("link.zyp")));
    // The file the link names now holds newly saved content instead of "old"; only its first two
    // bytes are compared.
    EXPECT_EQ(FileBytes(real).substr(0, 2), std::string("\x03\x00", 2));
}

TEST_F(PreviewSettingsTest, SavingOverAnExistingFileAsksFirst)
{
    const std::string target = File("look.zyp");
    WriteBytes(target, "the old file");
    SetFog(0.25f);
    // The name typed without its extension; No, and the chooser that comes back is cancelled.
    ui_.fileDialogAnswers.push_back(UiFileDialogResult{{File("look")}, 0});
    boxes_.answers = {MessageBoxAnswer::No};
    // An empty name makes the save open the chooser.
    EXPECT_FALSE(preview_.SaveSettingsFile(XAString()));
    EXPECT_EQ(FileBytes(target), "the old file");
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, target + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes_.shown[0].buttons, MessageBoxButtons::YesNo);
    ASSERT_EQ(ui_.fileDialogs.size(), 2u);
    EXPECT_TRUE(ui_.fileDialogs[0].save);
    // After No, a second chooser opens with only the file name filled in.
    EXPECT_EQ(ui_.fileDialogs[1].fileName, "look.zyp") << "the chooser comes back with the name";

    ui_.fileDialogAnswers.push_back(UiFileDialogResult{{target}, 0});
    boxes_.answers = {MessageBoxAnswer::Yes};
    // With Yes the old file is replaced, and loading it back gives the fog of 0.25.
    ASSERT_TRUE(preview_.SaveSettingsFile(XAString()));
    SetFog(0.75f);
    ASSERT_TRUE(preview_.LoadSettingsFile(target.c_str()));
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 0.25f);
}

// The chooser lists a name under a filter when one of the filter's patterns matches it as the
// window system's chooser matches: case-sensitive globs, where "*.*" wants a dot.
bool ChooserLists(const std::string& filter, const std::string& description, const std::string& name)
{
    // The filter alternates descriptions and pattern lists, separated by '|'.
    std::vector<std::string> parts;
    std::istringstream in(filter);
    for (std::string part; std::getline(in, part, '|');)
        parts.push_back(part);
    // Parts are taken in pairs. For example, "A|*.png;*.PNG||" splits into "A", "*.png;*.PNG" and
    // "", and the trailing empty part has no partner, so it is skipped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        // Descriptions must match exactly, trailing spaces included.
        if (parts[i] != description)
            continue;
        std::istringstream patterns(parts[i + 1]);
        for (std::string pattern; std::getline(patterns, pattern, ';');) {
            // fnmatch with no flags is case-sensitive, and '*' also matches dots, so "a.PNG"
            // matches "*.PNG" but not "*.png".
            if (::fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
                return true;
        }
    }
    return false;
}

TEST_F(PreviewSettingsTest, EveryChooserListsNamesWhateverTheirCase)
{
    // Each opener starts a different chooser; results are ignored, since only the offered filter
    // is checked.
    const auto saving = [this] { preview_.SaveSettingsFile(XAString()); };
    const auto loading = [this] { preview_.LoadSettingsFile(XAString()); };
    const auto picture = [this] { preview_.ChooseBackgroundImage(0); };
    const auto shows = [this] { preview_.OpenFileDialog(false); };
    const struct
    {
        std::function<void()> open;
        const char* description;
        const char* name;
    } cases[] = {
        {saving, "Zyl Parameter Files ", "UPPER.ZYP"},
        {saving, "All Files (*.*)", "no-extension"},
        {loading, "Zyl Parameter Files ", "Mixed.Zyp"},
        {loading, "All Files (*.*)", "no-extension"},
        {picture, "All Known Formats", "PHOTO.JPEG"},
        {picture, "Portable Network Graphics (*.png)", "a.PNG"},
        {picture, "All Files (*.*)", "no-extension"},
        {shows, "Zyl Files", "c.ZYL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.description) + " " + c.name);
        // Cleared for each case so the one recorded chooser is the one this case opened.
        ui_.fileDialogs.clear();
        c.open();
        ASSERT_EQ(ui_.fileDialogs.size(), 1u);
        EXPECT_TRUE(ChooserLists(ui_.fileDialogs[0].filter, c.description, c.name))
            << ui_.fileDialogs[0].filter;
    }
}

TEST_F(PreviewSettingsTest, ResetsTakeTheDefaultsWithOrWithoutTheShowsSettings)
{
    // Without a show both resets give the generic defaults.
    for (bool fromShow : {true, false}) {
        SetFog(0.25f);
        // Only the file groups are reset; fog is among them, since it returns to the default.
        preview_.ResetParameters(fromShow, kBeamvistaFileGroups);
        EXPECT_FLOAT_EQ(Live().o_fog_intensity, DefaultFog()) << fromShow;
    }
    preview_.SetFileParameters(ShowSettingsText(0.5f));
    SetFog(0.25f);
    // true takes the show's settings as the defaults, so fog returns to the show's 0.5.
    preview_.ResetParameters(true, kBeamvistaFileGroups);
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 0.5f);
    // false passes over the show's settings and gives the generic default.
    preview_.ResetParameters(false, kBeamvistaFileGroups);
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, DefaultFog());
    // The show's settings are cleared so the preview ends without them.
    preview_.ClearFileParameters();
}

TEST_F(PreviewSettingsTest, AShowsSettingsComeAndGoWhereTheUserLeftTheValuesAlone)
{
    // Kept at the default: the show's value comes, and goes with the show.
    preview_.SetFileParameters(ShowSettingsText(0.5f));
    // Fog was at the default, so the show's 0.5 applies.
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 0.5f);
    preview_.ClearFileParameters();
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, DefaultFog());

    // Changed by the user: the show's value does not come.
    SetFog(0.25f);
    preview_.SetFileParameters(ShowSettingsText(0.5f));
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 0.25f);
    preview_.ClearFileParameters();
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 0.25f);

    // Changed while the show was open: the user's value stays after it.
    SetFog(DefaultFog());
    preview_.SetFileParameters(ShowSettingsText(0.5f));
    SetFog(0.75f);
    preview_.ClearFileParameters();
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 0.75f);

    // A second show replaces the first one's settings where the user left them.
    SetFog(DefaultFog());
    preview_.SetFileParameters(ShowSettingsText(0.5f));
    preview_.SetFileParameters(ShowSettingsText(0.3f));
    // The second show's 0.3 replaces 0.5, and clearing then returns to the default, not to 0.5.
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 0.3f);
    preview_.ClearFileParameters();
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, DefaultFog());
}

TEST_F(PreviewSettingsTest, ClosingAShowDropsItsSettings)
{
    // Opens a show so there is a current entry to close.
    preview_.OpenShows({"a.zyl"}, 0);
    ASSERT_TRUE(preview_.HasOpenShow());
    preview_.SetFileParameters(ShowSettingsText(0.5f));
    ASSERT_FLOAT_EQ(Live().o_fog_intensity, 0.5f);
    preview_.CloseCurrentEntry();
    // Closing the entry clears the show's settings too, so fog falls back to the default.
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, DefaultFog());
}

TEST_F(PreviewSettingsTest, BackgroundPicturesFromFilesDropsAndTheChooser)
{
    const XAString picture = File("picture.bmp").c_str();
    // Slot -1 picks a free slot each time, filling every slot in turn.
    for (int32_t slot = 0; slot < kBeamvistaBackgroundCount; ++slot)
        ASSERT_TRUE(preview_.LoadBackgroundImage(picture, -1, nullptr)) << slot;
    // With every slot full, -1 finds none and fails.
    EXPECT_FALSE(preview_.LoadBackgroundImage(picture, -1, nullptr)) << "no free slot";
    EXPECT_FALSE(preview_.LoadBackgroundImage(picture, 4, nullptr));
    // Neither refusal shows a box.
    EXPECT_TRUE(boxes_.shown.empty());

    // Removal takes the last slot in use first.
    ASSERT_TRUE(preview_.RemoveBackgroundImage(-1));
    EXPECT_TRUE(Live().o_bg3_filename.IsEmpty());
    EXPECT_EQ(Live().o_bg3, 2);
    EXPECT_FALSE(preview_.HasBackgroundPicture(3));
    EXPECT_TRUE(preview_.HasBackgroundPicture(2));

    // A picture that cannot be read leaves its slot as it was.
    WriteBytes(File("broken.png"), "not a picture");
    // Slot 2 already holds a picture when this load is tried.
    EXPECT_FALSE(preview_.LoadBackgroundImage(File("broken.png").c_str(), 2, nullptr));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].title, "Load failed");
    EXPECT_EQ(boxes_.shown[0].text, File("broken.png") + "\n\nCan't read image! (invalid/unknown format)");
    EXPECT_TRUE(preview_.HasBackgroundPicture(2));
    // Slot 2 keeps both its picture and its file name.
    EXPECT_EQ(Live().o_bg2_filename, picture);

    // Dropped, a picture takes the first free slot.
    preview_.OnDropFiles({File("picture.bmp")});
    // Slot 3, freed above, is the first free slot.
    EXPECT_TRUE(preview_.HasBackgroundPicture(3));

    // The chooser loads into its own slot; while it runs, no other file operation starts.
    ASSERT_TRUE(preview_.RemoveBackgroundImage(1));
    bool savedMeanwhile = true;
    bool loadedMeanwhile = true;
    // The hook runs while the chooser is open, so these calls arrive during the modal dialog.
    ui_.whileFileDialogRuns = [&] {
        savedMeanwhile = preview_.SaveSettingsFile(File("meanwhile.zyp").c_str());
        loadedMeanwhile = preview_.LoadSettingsFile(File("meanwhile.zyp").c_str());
    };
    UiFileDialogResult chosen;
    chosen.paths = {File("picture.bmp")};
    ui_.fileDialogAnswers.push_back(chosen);
    preview_.ChooseBackgroundImage(1);
    EXPECT_FALSE(savedMeanwhile);
    EXPECT_FALSE(loadedMeanwhile);
    // The refused save leaves no file behind.
    EXPECT_FALSE(fs::exists(File("meanwhile.zyp")));
    ASSERT_EQ(ui_.fileDialogs.size(), 1u);
    // The picture chooser opens files; it is not a save chooser.
    EXPECT_FALSE(ui_.fileDialogs[0].save);
    EXPECT_TRUE(preview_.HasBackgroundPicture(1));
    EXPECT_EQ(Live().o_bg1, 1);
}

TEST_F(PreviewSettingsTest, APathTooLongForTheNameParameterKeepsItsFileName)
{
    std::string deep = folder_;
    // 40-character folder names are added until the path reaches at least 300 characters.
    while (deep.size() < 300)
        deep += "/" + std::string(40, 'd');
    fs::create_directories(deep);
    const std::string path = deep + "/picture.bmp";
    fs::copy_file(File("picture.bmp"), path);
    ASSERT_TRUE(preview_.LoadBackgroundImage(path.c_str(), 0, nullptr));
    // The name parameter holds only the file name, while the picture itself loads from the full
    // path.
    EXPECT_EQ(Live().o_bg0_filename, "picture.bmp");
    EXPECT_TRUE(preview_.HasBackgroundPicture(0));
    // The next change of the parameters keeps the picture.
    SetFog(0.25f);
    // A later change of other parameters does not drop the picture, though its parameter holds
    // only the short name.
    EXPECT_TRUE(preview_.HasBackgroundPicture(0));
    EXPECT_TRUE(boxes_.shown.empty());
}

} // namespace
