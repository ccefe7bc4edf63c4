/*
 * Drives LFileDialog and the prompt functions against FakeUiEnvironment, which records each
 * request in fileDialogs and replies from the queued fileDialogAnswers, and FakeMessageBox, which
 * records shown boxes and replies from its answers. With no answer queued, the chooser ends as a
 * cancel, and several cases depend on that. TempTreeFixture supplies a real temporary folder
 * through MakeFile and Path, so the existence check runs against actual files.
 */
#include "controls/l_file_dialog.h"

#include "foundation/files/test_support/temp_tree_fixture.h"
#include "platform/core/test_support/message_box_fake.h"
#include "platform/ui/test_support/fake_ui_environment.h"

#include <gtest/gtest.h>

namespace {

class FileDialogTest : public TempTreeFixture
{
  protected:
    void Answer(std::vector<std::string> paths)
    {
        // Each queued answer replies to one chooser run in order, with filter index 0.
        ui_.fileDialogAnswers.push_back(UiFileDialogResult{paths, 0});
    }

    FakeUiEnvironment ui_;
    FakeMessageBox boxes_;
};

TEST_F(FileDialogTest, SeveralChosenFilesComeBackWholeInTheChoosersOrder)
{
    LFileDialog dialog(true, "zyl", "", kOfnAllowMultiSelect | kOfnFileMustExist,
                       "Zyl Files|*.zyl|All Files (*.*)|*.*||", UiWindowId());
    Answer({"/shows/b.zyl", "/shows/a.zyl", "/other/c.zyl"});
    ASSERT_EQ(dialog.DoModal(), LFileDialog::kIdOk);
    // The list is prefilled with "stale" to prove that GetSelectedFiles replaces the caller's list
    // rather than appending.
    std::vector<XAString> files{"stale"};
    ASSERT_TRUE(dialog.GetSelectedFiles(files));
    EXPECT_EQ(files, (std::vector<XAString>{"/shows/b.zyl", "/shows/a.zyl", "/other/c.zyl"}));
    ASSERT_EQ(ui_.fileDialogs.size(), 1u);
    const UiFileDialogRequest& request = ui_.fileDialogs[0];
    EXPECT_FALSE(request.save);
    EXPECT_TRUE(request.multiple);
    // The chooser matches case and skips dotless names for "*.*"; the patterns say otherwise.
    EXPECT_EQ(request.filter, "Zyl Files|*.[zZ][yY][lL]|All Files (*.*)|*");
}

TEST_F(FileDialogTest, PromptFileNameStartsInThePathsFolderAndKeepsThePathOnCancel)
{
    struct Case
    {
        const char* path;
        const char* folder;
        const char* fileName;
    };
    // A name without a folder gives an empty folder, and "/fog.zyp" keeps "/" because stripping
    // trailing separators leaves the root.
    const Case cases[] = {
        {"/home/user/settings/fog.zyp", "/home/user/settings", "fog.zyp"},
        {"fog.zyp", "", "fog.zyp"},
        {"", "", ""},
        {"/fog.zyp", "/", "fog.zyp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ui_.fileDialogs.clear();
        XAString path = c.path;
        // No answer is queued, so the prompt is cancelled and the test checks that path is
        // untouched and that the request was still built.
        EXPECT_FALSE(PromptParameterFile(path, false, UiWindowId(), "Load"));
        EXPECT_EQ(path, c.path);
        ASSERT_EQ(ui_.fileDialogs.size(), 1u);
        EXPECT_EQ(ui_.fileDialogs[0].folder, c.folder);
        EXPECT_EQ(ui_.fileDialogs[0].fileName, c.fileName);
        EXPECT_EQ(ui_.fileDialogs[0].title, "Load");
        EXPECT_FALSE(ui_.fileDialogs[0].multiple);
        // The trailing space in the parameter filter's description passes through unchanged; only
        // the patterns are rewritten.
        EXPECT_EQ(ui_.fileDialogs[0].filter, "Zyl Parameter Files |*.[zZ][yY][pP]|All Files (*.*)|*");
    }
}

TEST_F(FileDialogTest, ASaveNameGetsTheDefaultExtensionAndTheQuestionIsAboutThatName)
{
    MakeFile("fog.zyp");
    XAString path;
    // "fog" exists nowhere, "fog.zyp" does: the question names it; No brings the chooser back.
    Answer({Path("fog")});
    Answer({Path("fog")});
    boxes_.answers = {MessageBoxAnswer::No, MessageBoxAnswer::Yes};
    ASSERT_TRUE(PromptParameterFile(path, true, UiWindowId(), nullptr));
    EXPECT_EQ(path, Path("fog.zyp").c_str());
    ASSERT_EQ(boxes_.shown.size(), 2u);
    EXPECT_EQ(boxes_.shown[0].text, Path("fog.zyp") + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes_.shown[0].buttons, MessageBoxButtons::YesNo);
    ASSERT_EQ(ui_.fileDialogs.size(), 2u);
    EXPECT_TRUE(ui_.fileDialogs[0].save);
    // The reopened chooser is given the extended name, not the "fog" the user typed.
    EXPECT_EQ(ui_.fileDialogs[1].fileName, "fog.zyp") << "the chooser comes back with the name";

    // A new name is taken without a question; a name with an extension keeps it.
    boxes_.shown.clear();
    Answer({Path("new.txt")});
    // "new.txt" does not exist in the temporary tree, so no box is shown and its own extension is
    // kept.
    ASSERT_TRUE(PromptParameterFile(path, true, UiWindowId(), nullptr));
    EXPECT_EQ(path, Path("new.txt").c_str());
    EXPECT_TRUE(boxes_.shown.empty());
}

// The chooser itself refuses a name that does not exist, and only an open dialog that wants an
// existing file asks it to: a save dialog names a file that is yet to be written.
TEST_F(FileDialogTest, AnOpenDialogForAnExistingFileAsksTheChooserToRefuseOtherNames)
{
    struct Case
    {
        const char* what;
        bool openDialog;
        uint32_t flags;
        bool mustExist;
    };
    const Case cases[] = {
        {"open, must exist", true, kOfnFileMustExist, true},
        {"open, any name", true, kOfnHideReadOnly, false},
        {"save, must exist", false, kOfnFileMustExist | kOfnOverwritePrompt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui_.fileDialogs.clear();
        // A temporary dialog with no queued answer; only the request it sends is checked.
        LFileDialog(c.openDialog, "zyl", "", c.flags, "Zyl Files|*.zyl||", UiWindowId()).DoModal();
        ASSERT_EQ(ui_.fileDialogs.size(), 1u);
        EXPECT_EQ(ui_.fileDialogs[0].mustExist, c.mustExist);
    }
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "PromptFileName, save" : "PromptFileName, open");
        ui_.fileDialogs.clear();
        XAString path;
        PromptParameterFile(path, save, UiWindowId(), nullptr);
        ASSERT_EQ(ui_.fileDialogs.size(), 1u);
        // PromptFileName picks the open flags, which carry kOfnFileMustExist, only when save is
        // false.
        EXPECT_EQ(ui_.fileDialogs[0].mustExist, !save);
    }
}

} // namespace
