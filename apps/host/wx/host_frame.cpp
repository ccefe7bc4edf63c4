#include "apps/host/wx/host_frame.h"

#include "apps/host/embedding/frame_work_area.h"
#include "apps/host/embedding/object_types.h"
#include "apps/host/embedding/server_library.h"
#include "apps/host/page/page_reader.h"
#include "apps/host/wx/property_list_dialog.h"
#include "platform/wx/ui_environment_wx.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// An object whose page gives no size gets the size of a small player; the page is never
// smaller, so that a page whose objects fail, or that holds none, still gives a window to use.
constexpr int32_t kDefaultWidth = 320;
constexpr int32_t kDefaultHeight = 240;
constexpr int kPageMargin = 8;

enum ObjectAction : int32_t { kActionProperties, kActionAbout, kActionPropertyList, kActionCount };

int MenuId(size_t index, int32_t action)
{
    return wxID_HIGHEST + 1 + static_cast<int>(index) * kActionCount + action;
}

} // namespace

HostFrame::HostFrame(const wxString& title, std::string pageUrl,
                     std::function<void(const std::string&)> writeEvent,
                     std::function<void(const std::string&)> report)
    : wxFrame(nullptr, wxID_ANY, title), pageUrl_(std::move(pageUrl)), writeEvent_(std::move(writeEvent)),
      report_(std::move(report)), page_(new wxPanel(this))
{
    page_->SetSizer(new wxBoxSizer(wxHORIZONTAL));
    page_->GetSizer()->SetMinSize(kDefaultWidth + 2 * kPageMargin, kDefaultHeight + 2 * kPageMargin);
    auto* frame = new wxBoxSizer(wxVERTICAL);
    frame->Add(page_, 1, wxEXPAND);
    SetSizer(frame);
    // The menu bar is there before the objects are sized: the room they get leaves its height.
    BuildFileMenu();
    Bind(wxEVT_CLOSE_WINDOW, &HostFrame::OnClose, this);
    Bind(wxEVT_SIZE, &HostFrame::OnSize, this);
}

std::vector<std::string> HostFrame::Embed(const std::vector<HostObjectRequest>& requests)
{
    for (const HostObjectRequest& request : requests) {
        auto hosted = std::make_unique<Hosted>();
        const wxSize size(request.width > 0 ? request.width : kDefaultWidth,
                          request.height > 0 ? request.height : kDefaultHeight);
        hosted->window = new wxWindow(page_, wxID_ANY, wxDefaultPosition, size);
        hosted->window->SetMinSize(size);
        hosted->window->SetBackgroundColour(*wxBLACK);
        page_->GetSizer()->Add(hosted->window, 0, wxALL, kPageMargin);
        hosted->site = std::make_unique<HostSite>(hosted->window, pageUrl_);
        for (const auto& [name, value] : request.params) {
            hosted->params.Add(name, value);
        }
        hosted_.push_back(std::move(hosted));
    }
    // A window larger than the screen shows no more of an object, and its picture costs memory
    // for every pixel.
    FitObjectsIn(ObjectRoom());
    // The objects are embedded at the sizes the page gives them.
    GetSizer()->Fit(this);

    std::vector<std::string> failures;
    for (size_t i = 0; i < requests.size(); ++i) {
        Hosted& hosted = *hosted_[i];
        const HostObjectRequest& request = requests[i];
        const std::string object = "object " + std::to_string(i + 1) + ": ";
        if (request.library == nullptr) {
            failures.push_back(object + request.failure);
            continue;
        }
        std::string error;
        ComPtr<IClassFactory> factory;
        HRESULT result =
            request.library->GetClassObject(request.clsid, IClassFactory::kIid, factory.Receive());
        if (Failed(result)) {
            failures.push_back(object + "no class object: " + FormatHresult(result));
            continue;
        }
        if (writeEvent_) {
            hosted.printer = std::make_unique<EventPrinter>(nullptr, writeEvent_);
        }
        const wxSize size = hosted.window->GetClientSize();
        result = hosted.object.Embed(*factory.Get(), *hosted.site, hosted.printer.get(), hosted.params,
                                     ComRect{0, 0, size.x, size.y}, error);
        if (Failed(result)) {
            failures.push_back(object + error);
        }
    }
    BuildObjectMenus();
    // Its size is set before it is first shown, so that the window manager places it whole; the
    // toolkit learns the window manager's frame only once the window is shown, and sets a size
    // fitted by the frame's sizer again then.
    GetSizer()->Fit(this);
    return failures;
}

IOleObject* HostFrame::FirstObject() const
{
    for (const auto& hosted : hosted_) {
        if (hosted->object.Object() != nullptr) {
            return hosted->object.Object();
        }
    }
    return nullptr;
}

IDispatch* HostFrame::FirstDispatch() const
{
    for (const auto& hosted : hosted_) {
        if (hosted->object.Dispatch() != nullptr) {
            return hosted->object.Dispatch();
        }
    }
    return nullptr;
}

void HostFrame::BuildFileMenu()
{
    auto* bar = new wxMenuBar;
    auto* file = new wxMenu;
    file->Append(wxID_EXIT, "E&xit");
    bar->Append(file, "&File");
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
    SetMenuBar(bar);
}

void HostFrame::BuildObjectMenus()
{
    // Every object of the page has its menu, and a page without one has the control's: what
    // cannot be done for want of an object is offered greyed.
    const size_t menus = std::max<size_t>(hosted_.size(), 1);
    for (size_t i = 0; i < menus; ++i) {
        const bool embedded = i < hosted_.size() && hosted_[i]->object.Object() != nullptr;
        auto* menu = new wxMenu;
        menu->Append(MenuId(i, kActionProperties), "&Properties...");
        menu->Append(MenuId(i, kActionAbout), "&About...");
        menu->Append(MenuId(i, kActionPropertyList), "Property &List...");
        for (int32_t action = 0; action < kActionCount; ++action) {
            menu->Enable(MenuId(i, action), embedded);
            Bind(
                wxEVT_MENU, [this, i, action](wxCommandEvent&) { OnObjectMenu(i, action); },
                MenuId(i, action));
        }
        GetMenuBar()->Append(menu,
                             menus == 1 ? wxString("&Control") : wxString::Format("Object &%zu", i + 1));
    }
}

void HostFrame::OnObjectMenu(size_t index, int32_t action)
{
    if (index >= hosted_.size()) {
        return;
    }
    Hosted& hosted = *hosted_[index];
    if (hosted.object.Object() == nullptr) {
        return;
    }
    HRESULT result = S_OK;
    switch (action) {
    case kActionProperties:
        result = hosted.object.Object()->DoVerb(OLEIVERB_PROPERTIES);
        break;
    case kActionAbout:
        if (hosted.object.Dispatch() != nullptr) {
            ZVariant none;
            result = hosted.object.Dispatch()->Invoke(DISPID_ABOUTBOX, kDispatchMethod, {}, &none);
        }
        break;
    default:
        if (hosted.object.Dispatch() != nullptr) {
            PropertyListDialog dialog(this, *hosted.object.Dispatch(),
                                      ClassInterfaceOf(hosted.object.Object(), 0));
            dialog.ShowModal();
        }
        break;
    }
    if (Failed(result)) {
        wxMessageBox(wxString::FromUTF8("The object refused: " + FormatHresult(result)), "zylhost",
                     wxOK | wxICON_ERROR, this);
    }
}

void HostFrame::UnembedAll()
{
    for (auto& hosted : hosted_) {
        hosted->object.Unembed();
    }
}

void HostFrame::OnClose(wxCloseEvent& event)
{
    // The objects' windows go with their sites; the objects let go of them first.
    UnembedAll();
    event.Skip();
}

wxSize HostFrame::ObjectRoom() const
{
    // Before it is shown the frame lies on no monitor: the primary's work area is the room it is
    // given; once shown, that of the monitor it is on.
    std::optional<UiRect> place;
    if (IsShown()) {
        const wxRect rect = GetScreenRect();
        place = UiRect::FromSize(rect.x, rect.y, rect.width, rect.height);
    }
    const UiRect area = FrameWorkArea(WxMonitors(), place);
    if (area.IsEmpty()) {
        return wxSize(kMaxObjectSide, kMaxObjectSide);
    }
    // What the frame holds around its page: the menu bar and, once the window manager has told,
    // the window's frame.
    const wxSize around = GetSize() - GetClientSize();
    return wxSize(std::max(area.Width() - around.x - 2 * kPageMargin, 1),
                  std::max(area.Height() - around.y - 2 * kPageMargin, 1));
}

bool HostFrame::FitObjectsIn(const wxSize& room)
{
    bool madeSmaller = false;
    for (size_t i = 0; i < hosted_.size(); ++i) {
        Hosted& hosted = *hosted_[i];
        const wxSize shown = hosted.window->GetMinSize();
        const wxSize fitted(std::min(shown.x, room.x), std::min(shown.y, room.y));
        if (fitted == shown) {
            continue;
        }
        hosted.window->SetMinSize(fitted);
        hosted.window->SetSize(fitted);
        if (hosted.object.Object() != nullptr) {
            hosted.object.Object()->SetObjectRects(ComRect{0, 0, fitted.x, fitted.y});
        }
        report_("object " + std::to_string(i + 1) + ": larger than the screen; shown at " +
                std::to_string(fitted.x) + " x " + std::to_string(fitted.y));
        madeSmaller = true;
    }
    return madeSmaller;
}

void HostFrame::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // The window manager's frame is known only once the window is shown (and an iconised window
    // has no client area): an object that no longer fits beside it is made smaller then.
    if (IsShown() && !IsIconized() && FitObjectsIn(ObjectRoom())) {
        GetSizer()->Fit(this);
    }
}
