// Ending the loops on the screen ends a drag as another program taking the pointer does: the
// window that holds the capture loses it, also one whose handler only forgets its drag (the 3-D
// view's), and hears so once.
// Stacked modal dialogs end from the innermost out, each once the loops inside it have returned,
// the outermost too.
#include "platform/wx/shown_loops_gtk.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <cstdlib>

namespace {

// How often, and at most how many times, the stacked dialogs' case takes an ending step; a loop
// still running after the last one never ends.
constexpr guint kStepMs = 10;
constexpr int kMostSteps = 100;

// A modal dialog shown from inside another's loop, and the ending steps taken from inside the
// inner one's, as the signal's ending takes them.
struct StackedDialogs
{
    wxDialog* outer = nullptr;
    wxDialog* inner = nullptr;
    // The outer dialog was ended by its own code while the inner one ran.
    bool outerEndedFirst = false;
    int steps = 0;
};

const char* NameOf(int answer)
{
    return answer == wxID_OK ? "ok" : answer == wxID_CANCEL ? "cancelled" : "other";
}

gboolean StepTowardsTheEnd(gpointer data)
{
    auto* stack = static_cast<StackedDialogs*>(data);
    if (++stack->steps > kMostSteps) {
        std::fprintf(stderr, "the outer dialog's loop still runs after %d steps\n", kMostSteps);
        std::_Exit(1);
    }
    EndShownLoops();
    return G_SOURCE_CONTINUE;
}

gboolean BeginTheEnd(gpointer data)
{
    auto* stack = static_cast<StackedDialogs*>(data);
    if (stack->outerEndedFirst)
        stack->outer->EndModal(wxID_OK);
    g_timeout_add(kStepMs, StepTowardsTheEnd, stack);
    return G_SOURCE_REMOVE;
}

gboolean ShowTheInnerDialog(gpointer data)
{
    auto* stack = static_cast<StackedDialogs*>(data);
    g_idle_add(BeginTheEnd, stack);
    std::fprintf(stderr, "inner %s\n", NameOf(stack->inner->ShowModal()));
    return G_SOURCE_REMOVE;
}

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

// Ending the outer of two stacked generic dialogs while the inner one runs hides it but leaves its
// loop running, since the toolkit ends only the loop that runs innermost: the inner loop ends
// first, and a dialog whose loop outlived its end (its own code ended it meanwhile) is ended again
// once its loop is the innermost. A toolkit message box runs no loop of the toolkit's own.
TEST(ShownLoopsTest, EndingTheLoopsEndsStackedModalDialogsFromTheInnermostOut)
{
    if (wxTheApp == nullptr)
        GTEST_SKIP() << "no display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char* stack;
        bool messageBoxInside;
        bool outerEndedFirst;
        const char* said;
    } cases[] = {
        {"a generic dialog in a generic dialog", false, false, "inner cancelled.*outer cancelled"},
        {"the outer ended by its own code first", false, true, "inner cancelled.*outer ok"},
        {"a message box in a generic dialog", true, false, "inner cancelled.*outer cancelled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stack);
        EXPECT_EXIT(
            {
                WatchShownLoops();
                StackedDialogs stack;
                stack.outer = new wxDialog(nullptr, wxID_ANY, "outer");
                stack.inner = c.messageBoxInside
                                  ? new wxMessageDialog(stack.outer, "inner", "inner", wxOK | wxCANCEL)
                                  : new wxDialog(stack.outer, wxID_ANY, "inner");
                stack.outerEndedFirst = c.outerEndedFirst;
                g_idle_add(ShowTheInnerDialog, &stack);
                std::fprintf(stderr, "outer %s\n", NameOf(stack.outer->ShowModal()));
                std::_Exit(0);
            },
            testing::ExitedWithCode(0), c.said);
    }
}

} // namespace
