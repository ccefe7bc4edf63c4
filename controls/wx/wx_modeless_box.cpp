/*
 * Shows a message box that does not block, placed from a layout measured beforehand: an optional
 * stock icon, the text and up to the fixed number of buttons. Presses reach the sink as button
 * indices, and closing or Escape arrives as -1. The sink is told once that the window is gone,
 * either from DestroyBox or from the destructor, whichever comes first. The service makes boxes
 * over the application's top window. It also pumps events for callers that wait, refusing once the
 * main loop has been told to end.
 */
#include "controls/wx/wx_modeless_box.h"

#include "controls/wx/top_level_focus_keeper.h"
#include "platform/core/font_spec.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <array>

namespace {

// The dialog font: an 11-pixel em at 96 dots per inch.
constexpr double kDialogFontPoints = 8.25;

wxArtID ArtOf(int32_t iconId)
{
    // Icon ids with no stock art give an empty id, and then the box shows no icon.
    switch (iconId) {
    case kHandIcon:
        return wxART_ERROR;
    case kQuestionIcon:
        return wxART_QUESTION;
    case kExclamationIcon:
        return wxART_WARNING;
    case kAsteriskIcon:
        return wxART_INFORMATION;
    default:
        return wxArtID();
    }
}

wxRect ToWx(const RasterRect& rect)
{
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// Whether the main loop was told to end: the pump must not run the events of a closing program.
struct LoopExitProbe : wxEventLoopBase
{
    // A pointer to the protected flag, named inside a class derived from the loop base, lets the
    // flag be read on any loop object.
    static bool ShouldExit(const wxEventLoopBase& loop) { return loop.*(&LoopExitProbe::m_shouldExit); }
};

class WxModelessBox final : public wxDialog, public ModelessBoxWindow
{
  public:
    WxModelessBox(wxWindow* owner, const ModelessBoxSpec& spec, ModelessBoxSink& sink)
        : wxDialog(owner, wxID_ANY, wxString::FromUTF8(spec.title), wxDefaultPosition, wxDefaultSize,
                   wxCAPTION | (spec.closeBox ? wxSYSTEM_MENU | wxCLOSE_BOX : 0)),
          sink_(&sink), owner_(owner)
    {
        // The layout was measured in the dialog font; the children inherit it.
        SetFont(wxFont(wxFontInfo(kDialogFontPoints).FaceName(kDefaultFontFace)));
        const ModelessBoxLayout& layout = spec.layout;
        const wxArtID art = ArtOf(spec.iconId);
        if (!art.empty()) {
            const wxRect icon = ToWx(layout.icon);
            new wxStaticBitmap(this, wxID_ANY,
                               wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX, icon.GetSize()),
                               icon.GetPosition(), icon.GetSize());
        }
        const wxRect text = ToWx(layout.text);
        new wxStaticText(this, wxID_ANY, wxString::FromUTF8(spec.text), text.GetPosition(), text.GetSize());
        for (int32_t i = 0; i < layout.buttonCount; ++i) {
            const wxRect place = ToWx(layout.buttons[static_cast<size_t>(i)]);
            auto* button =
                new wxButton(this, wxID_ANY, wxString::FromUTF8(spec.labels[static_cast<size_t>(i)]),
                             place.GetPosition(), place.GetSize());
            // The index is captured by value, so each button reports its own position.
            button->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { Press(i); });
            buttons_[static_cast<size_t>(i)] = button;
        }
        // With no buttons, nothing is made default or focused.
        if (buttons_[0] != nullptr) {
            buttons_[0]->SetDefault();
            buttons_[0]->SetFocus();
        }
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            // The close is vetoed so the window stays; the sink decides what happens, told by
            // index -1.
            event.Veto();
            Press(-1);
        });
        Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { OnKey(event); });
        // The client size is set after the children are placed at their layout positions, and the
        // box is then centred on its owner.
        SetClientSize(ToWx(layout.dialog).GetSize());
        CentreOnParent();
        Show(true);
    }

    ~WxModelessBox() override { Forget(); }

    void DestroyBox() override
    {
        // Forget runs first, so the sink hears of the box's end now, and the destructor's own
        // Forget later finds no sink.
        Forget();
        wxDialog::Destroy();
    }

    bool EnableOwner(bool enable) override
    {
        // Without an owner nothing changes and false is returned.
        if (owner_ == nullptr)
            return false;
        // The owner's focus is remembered before it is disabled, because disabling it takes the
        // focus away.
        if (!enable)
            ownerFocus_.Remember(*owner_);
        owner_->Enable(enable);
        // After the owner is enabled its focus is given back; when it is disabled, the box is
        // enabled again.
        if (enable)
            ownerFocus_.GiveBack();
        else
            Enable(true);
        return true;
    }

  private:
    void Press(int32_t index)
    {
        if (sink_ != nullptr)
            sink_->OnBoxButton(index);
    }

    void OnKey(wxKeyEvent& event)
    {
        if (event.GetKeyCode() == WXK_ESCAPE) {
            Press(-1);
            return;
        }
        // Enter is handled only when the box has at least one button.
        if ((event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) &&
            buttons_[0] != nullptr) {
            // Enter presses the focused button, the default one when the focus is elsewhere.
            for (size_t i = 0; i < buttons_.size(); ++i)
                if (buttons_[i] != nullptr && buttons_[i]->HasFocus()) {
                    Press(static_cast<int32_t>(i));
                    return;
                }
            Press(0);
            return;
        }
        // Other keys go on to the default handling.
        event.Skip();
    }

    void Forget()
    {
        // The sink is cleared before the call, so a second Forget reached while the sink is
        // running makes no second call.
        ModelessBoxSink* sink = sink_;
        sink_ = nullptr;
        if (sink != nullptr)
            sink->OnBoxWindowGone();
    }

    ModelessBoxSink* sink_;
    wxWindow* owner_;
    // Disabling the owner takes its focus away; enabling it gives the focus back.
    TopLevelFocusKeeper ownerFocus_;
    std::array<wxButton*, kModelessBoxButtons> buttons_{};
};

} // namespace

ModelessBoxWindow* WxModelessBoxService::Create(const ModelessBoxSpec& spec, ModelessBoxSink& sink)
{
    // Without an application or a top window the box has no owner.
    wxWindow* owner = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    return new WxModelessBox(owner, spec, sink);
}

bool WxModelessBoxService::PumpMessages(bool allWindows)
{
    // With no application there is nothing to pump, and the caller may go on.
    if (wxTheApp == nullptr)
        return true;
    const wxEventLoopBase* main = wxTheApp->GetMainLoop();
    // When the main loop is asked to end, no events are run and false is returned.
    if (main != nullptr && LoopExitProbe::ShouldExit(*main))
        return false;
    // Unless all windows are pumped, only interface and user-input events are handed out; events
    // of other categories stay queued.
    const long categories = allWindows ? wxEVT_CATEGORY_ALL : wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT;
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) {
        active->YieldFor(categories);
    } else {
        // Before the main loop runs (the first window is made during start-up) a loop of the
        // pump's own hands the events out.
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        loop.YieldFor(categories);
    }
    // The flag is checked again, because the events just run may have asked the loop to end.
    return main == nullptr || !LoopExitProbe::ShouldExit(*main);
}
