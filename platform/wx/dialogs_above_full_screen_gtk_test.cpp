// Dialogs stand above a full-screen window while it is kept: each dialog shown meanwhile, or shown
// already when the full screen began, is made transient for it, whatever parent the toolkit gave
// the dialog, and goes back to that parent when the full screen ends. Frames, and dialogs that
// stand above the full-screen window already, are left as they are; a full-screen window that goes
// takes no dialog with it.
#include "platform/wx/dialogs_above_full_screen_gtk.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/weakref.h>

namespace {

GtkWindow* GtkOf(const wxWindow* window)
{
    return GTK_WINDOW(window->GetHandle());
}

GtkWindow* TransientFor(const wxWindow* window)
{
    return gtk_window_get_transient_for(GtkOf(window));
}

class DialogsAboveFullScreenTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        if (wxTheApp == nullptr)
            GTEST_SKIP() << "no display";
        // As the programs have them: the main window, and the full-screen window it owns.
        main_ = new wxFrame(nullptr, wxID_ANY, "main");
        fullScreen_ = new wxFrame(main_, wxID_ANY, "full screen", wxDefaultPosition, wxDefaultSize,
                                  wxBORDER_NONE | wxFRAME_NO_TASKBAR);
        main_->Show();
        fullScreen_->Show();
    }
    void TearDown() override
    {
        wxTopLevelWindow* left[] = {dialog_.get(), fullScreen_.get(), main_.get()};
        for (wxTopLevelWindow* window : left) {
            if (window != nullptr)
                window->Destroy();
        }
        if (wxTheApp != nullptr)
            wxTheApp->ProcessIdle();
    }

    wxDialog* NewDialog(wxWindow* parent, const char* title) { return new wxDialog(parent, wxID_ANY, title); }

    wxWeakRef<wxFrame> main_;
    wxWeakRef<wxFrame> fullScreen_;
    wxWeakRef<wxDialog> dialog_;
};

TEST_F(DialogsAboveFullScreenTest, ADialogStandsAboveTheFullScreenWhileItLastsThenGoesBackToItsParent)
{
    wxDialog* before = NewDialog(main_, "shown before");
    before->Show();
    KeepDialogsAboveFullScreen(*fullScreen_);
    dialog_ = NewDialog(main_, "shown meanwhile");
    dialog_->Show();
    EXPECT_EQ(TransientFor(before), GtkOf(fullScreen_));
    EXPECT_EQ(TransientFor(dialog_), GtkOf(fullScreen_));
    // Hidden and shown again, it keeps the parent it had first.
    dialog_->Hide();
    dialog_->Show();
    StopKeepingDialogsAboveFullScreen(*fullScreen_);
    EXPECT_EQ(TransientFor(before), GtkOf(main_));
    EXPECT_EQ(TransientFor(dialog_), GtkOf(main_));
    before->Destroy();
}

TEST_F(DialogsAboveFullScreenTest, FramesAndDialogsAboveTheFullScreenAlreadyAreLeftAlone)
{
    KeepDialogsAboveFullScreen(*fullScreen_);
    dialog_ = NewDialog(fullScreen_, "the full screen's own");
    dialog_->Show();
    wxDialog* overIt = NewDialog(dialog_, "over the full screen's own");
    overIt->Show();
    auto* frame = new wxFrame(main_, wxID_ANY, "a frame");
    frame->Show();
    EXPECT_EQ(TransientFor(overIt), GtkOf(dialog_));
    EXPECT_EQ(TransientFor(frame), nullptr);
    StopKeepingDialogsAboveFullScreen(*fullScreen_);
    EXPECT_EQ(TransientFor(dialog_), GtkOf(fullScreen_));
    overIt->Destroy();
    frame->Destroy();
}

TEST_F(DialogsAboveFullScreenTest, AFullScreenWindowThatGoesTakesNoDialogWithIt)
{
    KeepDialogsAboveFullScreen(*fullScreen_);
    dialog_ = NewDialog(main_, "open as the full screen goes");
    dialog_->Show();
    StopKeepingDialogsAboveFullScreen(*fullScreen_);
    fullScreen_->Destroy();
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(dialog_) << "the dialog went with the full-screen window";
    EXPECT_EQ(TransientFor(dialog_), GtkOf(main_));
    // Nor does one that goes without a word: no dialog is lifted onto a window that is gone.
    auto* other = new wxFrame(main_, wxID_ANY, "another full screen", wxDefaultPosition, wxDefaultSize,
                              wxBORDER_NONE | wxFRAME_NO_TASKBAR);
    other->Show();
    KeepDialogsAboveFullScreen(*other);
    other->Destroy();
    wxTheApp->ProcessIdle();
    wxWeakRef<wxDialog> later = NewDialog(main_, "shown after");
    later->Show();
    EXPECT_EQ(TransientFor(later), GtkOf(main_));
    later->Destroy();
}

} // namespace
