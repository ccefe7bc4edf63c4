// Ending the loops on the screen ends a drag as another program taking the pointer does: the
// window that holds the capture loses it, also one whose handler only forgets its drag (the 3-D
// view's), and hears so once.
#include "platform/wx/shown_loops_gtk.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <cstdio>
#include <cstdlib>

namespace {

// From the first end of the loops on, every modal dialog of the process ends as it is shown: the
// case runs in a process of its own, so that the other cases' dialogs stay.
TEST(ShownLoopsTest, EndingTheLoopsTakesTheCaptureFromADragThatKeepsIt)
{
    if (wxTheApp == nullptr)
        GTEST_SKIP() << "no display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto* frame = new wxFrame(nullptr, wxID_ANY, "drag");
            frame->Show();
            int told = 0;
            frame->Bind(wxEVT_MOUSE_CAPTURE_LOST, [&told](wxMouseCaptureLostEvent&) { ++told; });
            frame->CaptureMouse();
            EndShownLoops();
            EndShownLoops();
            std::fprintf(stderr, "held %d, told %d\n", wxWindow::GetCapture() != nullptr ? 1 : 0, told);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "held 0, told 1");
}

} // namespace
