/*
 * Gives a control its window in the wxWidgets toolkit. WxControlWindow is the port the control
 * drives; most of its calls go to a WxControlSurface child of the container's window and are
 * skipped while the surface pointer is null. The surface paints black with the download's name and
 * status until CreatePlayer lays a skinned frame over it as a child, which it then keeps sized to
 * itself; its timer, right presses and left double-clicks go to the control's events. When the
 * surface is destroyed it drops the player, reports to the port and to the control, and Detach
 * stops that report if the port goes first. The file also builds a one-page property frame and
 * writes a property page's text.
 */
#include "activex/wx/wx_control_window.h"

#include "activex/c_zyl_player_active_x_ctrl.h"
#include "activex/c_zyl_player_active_x_prop_page.h"
#include "activex/control_context_menu.h"
#include "activex/control_identity.h"
#include "activex/wx/wx_control_player.h"
#include "activex/wx/wx_control_services.h"
#include "platform/com/class_factory.h"
#include "platform/wx/menu_wx.h"
#include "shell/command_ids.h"
#include "shell/wx/c_skin_frame.h"
#include "shell/wx/l_kw_preview_about.h"
#include "shell/wx/wx_child_view.h"

#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The surface owns a single timer, and its timer handler is bound without an id filter, so any
// timer event on the surface reaches the control.
constexpr int kTimerId = 1;
constexpr char kPropertyFrameCaption[] = "Zyl Player ActiveX Control Properties";

} // namespace

// The end of the frame's command chain in the control: after the view, the frame and the module
// (which handles none), the control, the frame's parent. It also answers that it has About.
class ControlCommands final : public UiCommandTarget
{
  public:
    explicit ControlCommands(ControlWindowEvents& events) : events_(events) {}
    // Executed commands go to the control, and its answer decides whether the frame treats them as
    // handled; for any other code only About is claimed, and the update argument is never touched.
    bool OnCmdMsg(int32_t id, UiCommandCode code, UiCommandUpdate* update) override
    {
        if (code == UiCommandCode::Execute) {
            return events_.OnCommand(id);
        }
        return id == command_id::kAbout;
    }

  private:
    ControlWindowEvents& events_;
};

// The toolkit's window of a control: black with the download's status lines while no player
// covers it; mouse requests for the menu and its timer go to the control.
class WxControlSurface final : public wxWindow
{
  public:
    // Uses two-step creation: the default wxWindow base makes no native window, so the Hide in the
    // body takes effect before Create and the window starts at the parent's full client size.
    WxControlSurface(wxWindow* parent, WxControlWindow& port, ControlWindowEvents& events)
        : port_(&port), events_(events), timer_(this, kTimerId)
    {
        // Made hidden: the verbs show it.
        Hide();
        Create(parent, wxID_ANY, wxDefaultPosition, parent->GetClientSize(), wxWANTS_CHARS);
        // The paint style means OnPaint clears to black itself, with no separate erase beforehand.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &WxControlSurface::OnPaint, this);
        Bind(wxEVT_SIZE, &WxControlSurface::OnSize, this);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { events_.OnWindowTimer(); });
        Bind(wxEVT_RIGHT_DOWN, &WxControlSurface::OnMenuRequest, this);
        Bind(wxEVT_LEFT_DCLICK, &WxControlSurface::OnMenuRequest, this);
        Bind(wxEVT_DESTROY, &WxControlSurface::OnDestroy, this);
    }
    // The player refers to the frame, a child that the base window destroys only after this body
    // and the members are gone, so the player goes first.
    ~WxControlSurface() override { player_.reset(); }

    // Called when the port dies before the surface; OnDestroy then neither calls into the gone
    // port nor reports the window's end to the control.
    void Detach() { port_ = nullptr; }
    wxTimer& Timer() { return timer_; }

    // A second call returns the existing player. If the frame, its view or the view's preview is
    // missing, the half-built frame is destroyed and nullptr returned, so frame_ stays null and
    // the black status painting goes on.
    ControlPlayer* CreatePlayer()
    {
        if (player_) {
            return player_.get();
        }
        // The control plays what its Url names: the host's own command line is not opened.
        auto* frame = new CSkinFrame(commands_, kControlApplicationName);
        if (!frame->CreateAsChild(this, {}) || frame->View() == nullptr ||
            frame->View()->View().Preview() == nullptr) {
            frame->Destroy();
            return nullptr;
        }
        // The control build's frame starts without the skin, with the thin playback strip, and
        // its keys (full screen, frame modes) are not offered to it: the control's module sets no
        // main window for the view to find the frame by.
        frame->SetSkinLayout(false, true);
        frame->View()->SetKeyFilter({});
        frame_ = frame;
        player_ = std::make_unique<WxControlPlayer>(*frame);
        // Repainting now hits the early return in OnPaint, so the status lines are no longer drawn
        // under the frame.
        Refresh();
        return player_.get();
    }

    // The first popup of the control's menu resource, at the pointer; its commands go to the
    // control.
    void ShowFallbackMenu()
    {
        const std::optional<UiMenu> items = ControlFallbackMenu();
        // A control with no menu resource shows no popup at all.
        if (!items) {
            return;
        }
        wxMenu menu;
        // Maps the toolkit ids that AppendMenuItems hands out back to the control's command ids; a
        // cancelled popup returns an id that is not in the map, so no command runs.
        std::map<int, int32_t> commands;
        AppendMenuItems(menu, items->items, commands);
        const int chosen = GetPopupMenuSelectionFromUser(menu);
        if (const auto command = commands.find(chosen); command != commands.end()) {
            events_.OnCommand(command->second);
        }
    }

  private:
    void OnPaint(wxPaintEvent&)
    {
        // The paint DC is made before any early return, since a paint handler has to create one
        // even when it draws nothing.
        wxPaintDC dc(this);
        if (frame_ != nullptr) {
            return;
        }
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        // Status lines come only from the concrete control class; any other events object, or a
        // download whose ready state is complete, leaves plain black.
        auto* control = dynamic_cast<CZylPlayerActiveXCtrl*>(&events_);
        if (control == nullptr || control->ReadyState() == CZylPlayerActiveXCtrl::kReadyStateComplete) {
            return;
        }
        const wxString first = wxString::FromUTF8(control->ShowName().CStr());
        const wxString second = wxString::FromUTF8(control->StatusText().CStr());
        if (first.empty() || second.empty()) {
            return;
        }
        dc.SetTextForeground(*wxWHITE);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        const wxSize size = GetClientSize();
        const wxSize firstSize = dc.GetTextExtent(first);
        const wxSize secondSize = dc.GetTextExtent(second);
        // The two lines are centred as one block: in a 320x240 window with two 16-pixel lines, top
        // is (240-16-16)/2 = 104 and the second line starts at 120; when text is larger than the
        // window the max clamps it to 0 rather than drawing off the edge.
        const int top = std::max(0, (size.y - firstSize.y - secondSize.y) / 2);
        dc.DrawText(first, std::max(0, (size.x - firstSize.x) / 2), top);
        dc.DrawText(second, std::max(0, (size.x - secondSize.x) / 2), top + firstSize.y);
    }
    void OnSize(wxSizeEvent& event)
    {
        if (frame_ != nullptr) {
            // Keeps the frame filling the client area; Skip lets the toolkit's own size handling
            // still run.
            frame_->SetSize(0, 0, GetClientSize().x, GetClientSize().y);
        }
        event.Skip();
    }
    void OnMenuRequest(wxMouseEvent& event)
    {
        // Both mouse gestures only ask; the control decides whether and which menu to show.
        events_.OnContextMenuRequest();
        event.Skip();
    }
    void OnDestroy(wxWindowDestroyEvent& event)
    {
        // Acts only on the surface's own destroy event, not on one whose object is another window.
        if (event.GetEventObject() == this) {
            // The timer and the player go before the native window does, so no tick or player call
            // reaches a dying window; frame_ is cleared because the toolkit destroys the frame as
            // a child.
            timer_.Stop();
            player_.reset();
            frame_ = nullptr;
            // The report goes out at most once, and never after Detach, because port_ is cleared
            // here.
            if (port_ != nullptr) {
                port_->OnSurfaceDestroyed();
                port_ = nullptr;
                events_.OnWindowDestroyed();
            }
        }
        event.Skip();
    }

    WxControlWindow* port_;
    ControlWindowEvents& events_;
    wxTimer timer_;
    // Declared after events_, so it is built from an already bound reference.
    ControlCommands commands_{events_};
    // Not owned here: the frame is a child window that the toolkit destroys with the surface.
    CSkinFrame* frame_ = nullptr;
    std::unique_ptr<WxControlPlayer> player_;
};

// The surface is a toolkit child of the container's window, which owns and destroys it; the port
// keeps only a pointer.
WxControlWindow::WxControlWindow(void* parent, ControlWindowEvents& events)
    : surface_(new WxControlSurface(static_cast<wxWindow*>(parent), *this, events))
{
}

WxControlWindow::~WxControlWindow()
{
    if (surface_ != nullptr) {
        surface_->Detach();
    }
}

bool WxControlWindow::IsVisible() const
{
    return surface_ != nullptr && surface_->IsShown();
}

void WxControlWindow::Show(bool show)
{
    if (surface_ != nullptr) {
        surface_->Show(show);
    }
}

void WxControlWindow::SetRect(const ComRect& rect)
{
    if (surface_ != nullptr) {
        // ComRect holds edges, not a size: left 10 and right 330 give a width of 320.
        surface_->SetSize(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }
}

void WxControlWindow::Invalidate()
{
    if (surface_ != nullptr) {
        surface_->Refresh();
    }
}

void WxControlWindow::StartTimer(uint32_t milliseconds)
{
    if (surface_ != nullptr) {
        // Start without the one-shot flag makes the timer repeat until KillTimer or the surface's
        // destruction stops it.
        surface_->Timer().Start(static_cast<int>(milliseconds));
    }
}

void WxControlWindow::KillTimer()
{
    if (surface_ != nullptr) {
        surface_->Timer().Stop();
    }
}

bool WxControlWindow::CtrlHeld() const
{
    // Reads the live keyboard state rather than an event's, so it answers from any caller.
    return wxGetKeyState(WXK_CONTROL);
}

ControlPlayer* WxControlWindow::CreatePlayer()
{
    return surface_ != nullptr ? surface_->CreatePlayer() : nullptr;
}

void WxControlWindow::ShowFallbackMenu()
{
    if (surface_ != nullptr) {
        surface_->ShowFallbackMenu();
    }
}

void WxControlWindow::ShowAboutBox()
{
    // With no surface the About box opens without a parent.
    LKWPreviewAbout::RunModal(surface_ != nullptr ? wxGetTopLevelParent(surface_) : nullptr);
}

void WxControlWindow::ShowPropertyFrame()
{
    // A property frame of one page, as the container's frame would show it.
    wxDialog frame(surface_ != nullptr ? wxGetTopLevelParent(surface_) : nullptr, wxID_ANY,
                   kPropertyFrameCaption);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* page = new wxPanel(&frame);
    sizer->Add(page, 1, wxEXPAND | wxALL, 8);
    sizer->Add(frame.CreateButtonSizer(wxOK), 0, wxEXPAND | wxALL, 8);
    frame.SetSizer(sizer);
    // The page object is reference counted; the AddRef here and the Release after Deactivate keep
    // it alive across the modal loop.
    CZylPlayerActiveXPropPage* pageObject = new CZylPlayerActiveXPropPage;
    pageObject->AddRef();
    PropertyPageInfo info;
    pageObject->GetPageInfo(&info);
    // The page's requested size becomes the panel's minimum, so Fit sizes the dialog around it,
    // the 8-pixel borders and the OK button.
    page->SetMinSize(wxSize(info.width, info.height));
    pageObject->Activate(page, ComRect{0, 0, info.width, info.height});
    frame.Fit();
    frame.ShowModal();
    pageObject->Deactivate();
    pageObject->Release();
}

void WxControlWindow::Destroy()
{
    // The surface's end reports back to this port and to the control.
    if (surface_ != nullptr) {
        surface_->Destroy();
    }
}

std::unique_ptr<ControlWindow> MakeWxControlWindow(void* parent, ControlWindowEvents& events)
{
    // A null parent gets no window, and the toolkit services are not installed for it either.
    if (parent == nullptr) {
        return nullptr;
    }
    // The services go in before the first surface, so its frame can make the toolkit's controls
    // and PNG pictures.
    EnsureWxControlServices();
    return std::make_unique<WxControlWindow>(parent, events);
}

bool ShowWxPropPage(void* parent, const ComRect* rect, const char* text)
{
    auto* page = static_cast<wxWindow*>(parent);
    // Each call first clears the page, so a null rect leaves it empty; otherwise one label is
    // placed at the rect's corner and wrapped to its width. Both paths return true.
    page->DestroyChildren();
    if (rect == nullptr) {
        return true;
    }
    auto* label = new wxStaticText(page, wxID_ANY, wxString::FromUTF8(text), wxPoint(rect->left, rect->top));
    label->Wrap(rect->right - rect->left);
    return true;
}
