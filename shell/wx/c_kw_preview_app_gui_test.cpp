// The application object in this process, on a private X server: without its frame it says why
// and does not start, where it used to run on without a window that anyone could close.
#include "shell/wx/c_kw_preview_app.h"

#include "platform/wx/test_support/x_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace {

// No resources are installed in this test program, so the frame finds no skin picture.
TEST(PlayerAppGuiTest, WithoutItsFrameTheProgramSaysWhyAndDoesNotStart)
{
    XSession session(false);
    ASSERT_TRUE(session.Ok()) << session.Error();
    ::setenv("DISPLAY", session.Display().c_str(), 1);
    // The accessibility bridge leaves two small copies behind on a bare X server, which the leak
    // check of a short run like this one would report.
    ::setenv("NO_AT_BRIDGE", "1", 1);
    static char name[] = "ZylPlayer";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    wxApp::SetInstance(new CKWPreviewApp);
    ASSERT_TRUE(wxEntryStart(argc, argv));
    testing::internal::CaptureStderr();
    const bool started = wxTheApp->CallOnInit();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(started);
    EXPECT_NE(said.find("ZylPlayer: the main window could not be made (its skin picture could not be read: "),
              std::string::npos)
        << said;
    EXPECT_EQ(wxTheApp->GetTopWindow(), nullptr);
    wxEntryCleanup();
}

} // namespace
