/*
 * Runs the player's skinned window, a toolkit window that paints a skin picture composed from the
 * skin model and holds the preview's child view. It serves either as the content of its own
 * top-level frame (CreateFrame) or as a control inside a host's window (CreateAsChild). The rest
 * of the class tells the two apart by whether frame_ is set. Mouse and key events go to the model
 * or start window-system drags. Commands from the menu bar, the keys and the preview pass through
 * RouteCommand, which asks the view first, then this frame, then the application. Frame modes,
 * skin layout and full screen live in the model's state, which SyncWindowState refreshes from the
 * toolkit before decisions. Moves and sizes mark the placement dirty, and it is saved when the
 * program is idle, when the frame closes, or, for the control, when it is destroyed.
 */
#include "shell/wx/c_skin_frame.h"

#include "controls/fit_rect_to_screen.h"
#include "controls/menu_separators.h"
#include "platform/core/resources.h"
#include "platform/core/virtual_keys.h"
#include "platform/ui/ui_environment.h"
#include "platform/wx/menu_wx.h"
#include "platform/wx/top_level_frame_gtk.h"
#include "preview/l_beamvista.h"
#include "shell/command_ids.h"
#include "shell/picture_resource.h"
#include "shell/skin_composer.h"
#include "shell/skin_frame_commands.h"
#include "shell/skin_frame_hit.h"
#include "shell/skin_layout.h"
#include "shell/skin_placement.h"
#include "shell/skin_region.h"
#include "shell/wx/wx_child_view.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/region.h>
#include <wx/settings.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

using namespace command_id;

// Commands of the menu that this program does not offer.
constexpr std::array kRemovedCommands{kSelectDsps, kRecordZyl, kConvertZyl, kWriteAvi, kManual};
// Items that carry a check mark.
constexpr std::array kCheckedCommands{kInfos, kDisplayTimecode, kDisplayLaserFps, kDisplayPcFps, kPlayPause,
                                      kMute,  kAlwaysOnTop,     kPlaybackControl};

// A linear search of the short list of checkable commands, handed to AppendMenuItems as it builds
// the menu bar.
bool IsCheckItem(int32_t id)
{
    return std::find(kCheckedCommands.begin(), kCheckedCommands.end(), id) != kCheckedCommands.end();
}

// Every item of an opening menu asks the chain how it looks, sub-menus included.
void UpdateItems(wxMenu& menu, CSkinFrame& frame, const std::map<int, int32_t>& commands)
{
    // For each item that has a command, the chain's Update answer sets whether the item is enabled
    // and checked and what its label says. Items that no target claims keep their current state.
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSubMenu()) {
            UpdateItems(*item->GetSubMenu(), frame, commands);
            continue;
        }
        const auto command = commands.find(item->GetId());
        if (item->IsSeparator() || command == commands.end())
            continue;
        UiCommandUpdate update;
        // The Update goes through the full chain (view, frame, application), so an item shows the
        // state of whichever target owns the command.
        if (!frame.RouteCommand(command->second, UiCommandCode::Update, &update))
            continue;
        item->Enable(update.enabled);
        if (item->IsCheckable())
            item->Check(update.checked);
        // An empty text means the target keeps the label from the menu resource.
        if (!update.text.empty())
            item->SetItemLabel(MenuLabel(update.text));
    }
}

// The smallest window the frame can be sized to.
constexpr int32_t kMinTrackSize = 64;
// Mouse buttons as the window system numbers them for its drags.
constexpr int32_t kGdkLeftButton = 1;

RgbColour FromWx(const wxColour& colour)
{
    // Used to convert toolkit colours into the raster's colour type for the skin composer and the
    // background fill.
    return MakeRgb(colour.Red(), colour.Green(), colour.Blue());
}

SkinSystemColours SystemColours()
{
    // These colours are read from the toolkit on each call, so every paint follows the current
    // desktop theme.
    SkinSystemColours colours;
    colours.activeBorder = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVEBORDER));
    colours.buttonShadow = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    colours.buttonLight = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    return colours;
}

std::u16string ToUtf16(const wxString& text)
{
    std::u16string result;
    for (const wxUniChar c : text) {
        const uint32_t code = c.GetValue();
        // Characters outside the 16-bit range become UTF-16 surrogate pairs. For example, U+1F600
        // gives 0x1F600 - 0x10000 = 0xF600, whose high ten bits 0x3D make 0xD83D and whose low ten
        // bits 0x200 make 0xDE00.
        if (code < 0x10000) {
            result.push_back(static_cast<char16_t>(code));
        } else {
            result.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
    }
    return result;
}

wxIcon ProgramIcon()
{
    // Returns the toolkit's null icon when the icon resource is missing or its PNG cannot be
    // decoded, so the frame keeps the toolkit's default icon.
    const PictureResource* picture = FindPictureResource(ResourceKind::Icon, kProgramIconId);
    if (picture == nullptr)
        return wxNullIcon;
    wxMemoryInputStream stream(picture->png, picture->size);
    const wxImage image(stream, wxBITMAP_TYPE_PNG);
    if (!image.IsOk())
        return wxNullIcon;
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

// The stored placement moved into the screens' work areas.
RasterRect FittedRect(RasterRect rect)
{
    ScreenAreas screens;
    // Each monitor's work area is listed. The primary monitor also gives the primary work area and
    // a primary screen placed at the origin with that monitor's size. With no monitors,
    // monitorsListed stays false for FitRectToScreen.
    const std::vector<UiMonitor> monitors = CurrentUiEnvironment().Monitors();
    screens.monitorsListed = !monitors.empty();
    for (const UiMonitor& monitor : monitors) {
        const ScreenRect area{monitor.workArea.left, monitor.workArea.top, monitor.workArea.right,
                              monitor.workArea.bottom};
        screens.monitorWorkAreas.emplace_back(area);
        if (monitor.primary) {
            screens.primaryWorkArea = area;
            screens.primaryScreen = {0, 0, monitor.rect.Width(), monitor.rect.Height()};
        }
    }
    ScreenRect fitted{rect.left, rect.top, rect.right, rect.bottom};
    FitRectToScreen(fitted, 0, screens);
    return {fitted.left, fitted.top, fitted.right, fitted.bottom};
}

// A frame comes up without its preview when OpenGL is missing: black, and its commands do
// nothing, but it can be ended as usual. Why is said once, however many frames a host makes.
void SayOpenGlIsMissing(const std::string& applicationName, const std::string& why)
{
    // The flag is process-wide. An empty reason prints nothing and leaves the flag unset, so a
    // later frame with a reason still reports it.
    static bool said = false;
    if (said || why.empty())
        return;
    said = true;
    std::fprintf(stderr, "%s: OpenGL is not available. %s The view stays black.\n", applicationName.c_str(),
                 why.c_str());
}

int32_t SkinButtonOf(const wxMouseEvent& event)
{
    // Only the middle button maps to its own skin button. The right button has its own handlers,
    // and every other button counts as left.
    return event.GetButton() == wxMOUSE_BTN_MIDDLE ? kSkinMiddleButton : kSkinLeftButton;
}

} // namespace

// What the model asks of the window and the preview.
class CSkinFrame::ModelHost final : public SkinFrameHost
{
  public:
    // Every preview request checks for a preview first, because a frame without OpenGL has none.
    // The queries then answer false and the actions do nothing.
    explicit ModelHost(CSkinFrame& frame) : frame_(frame) {}

    bool HasPreview() const override { return frame_.Preview() != nullptr; }
    bool IsPreviewPaused() const override { return HasPreview() && frame_.Preview()->IsPaused(); }
    bool PausePreview() override { return HasPreview() && frame_.Preview()->Pause(); }
    bool PlayPreview() override { return HasPreview() && frame_.Preview()->Play(); }
    void SeekPreview(float fraction) override
    {
        if (LBeamvista* preview = frame_.Preview())
            preview->SeekFraction(fraction);
    }
    void ShowPreviewContextMenu() override
    {
        if (LBeamvista* preview = frame_.Preview())
            preview->ShowContextMenu();
    }
    void OpenPreviewFileDialog() override
    {
        if (LBeamvista* preview = frame_.Preview())
            preview->OpenFileDialog(false);
    }
    void PreviousFile() override
    {
        if (LBeamvista* preview = frame_.Preview())
            preview->PreviousFile();
    }
    void StopPreview() override
    {
        if (LBeamvista* preview = frame_.Preview())
            preview->Stop();
    }
    void TogglePlayPause() override
    {
        if (LBeamvista* preview = frame_.Preview())
            preview->TogglePlayPause();
    }
    void NextFile() override
    {
        if (LBeamvista* preview = frame_.Preview())
            preview->NextFile();
    }
    void ToggleMute() override
    {
        if (LBeamvista* preview = frame_.Preview())
            preview->ToggleMute();
    }

    bool IsWindowEnabled() const override { return frame_.IsEnabled(); }
    // The coordinates are written whenever the window is shown, even when the pointer lies outside
    // the client rectangle and false is returned.
    bool PointerInWindow(int32_t& x, int32_t& y) const override
    {
        if (!frame_.IsShownOnScreen())
            return false;
        const wxPoint point = frame_.ScreenToClient(wxGetMousePosition());
        x = point.x;
        y = point.y;
        return frame_.GetClientRect().Contains(point);
    }
    void CaptureMouse() override
    {
        // The capture checks keep the toolkit's capture calls balanced when the model asks twice.
        if (!frame_.HasCapture())
            frame_.CaptureMouse();
    }
    void ReleaseMouse() override
    {
        if (frame_.HasCapture())
            frame_.ReleaseMouse();
    }
    // The toolkit reports every leave; nothing to ask for.
    void TrackMouseLeave() override {}
    void Repaint(const RasterRect& rect) override
    {
        // Empty or inverted rectangles are ignored rather than passed to the toolkit as negative
        // sizes.
        if (rect.right > rect.left && rect.bottom > rect.top)
            frame_.RefreshRect(wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
                               false);
    }
    void Minimize() override
    {
        // Minimise, maximise and close act only on the frame's own top-level window. A control
        // inside a host leaves those to the host.
        if (wxFrame* frame = frame_.OwnFrame())
            frame->Iconize(true);
    }
    void ToggleMaximize() override
    {
        if (wxFrame* frame = frame_.OwnFrame())
            frame->Maximize(!frame->IsMaximized());
    }
    void PostClose() override
    {
        if (wxFrame* frame = frame_.OwnFrame())
            frame->CallAfter([frame] { frame->Close(); });
    }
    void SetTooltip(const char* text) override
    {
        if (text != nullptr)
            frame_.SetToolTip(wxString::FromUTF8(text));
        else
            frame_.UnsetToolTip();
    }

  private:
    CSkinFrame& frame_;
};

// host_ is made before model_, which is given a reference to it. Reordering these members would
// hand the model an unmade host.
CSkinFrame::CSkinFrame(UiCommandTarget& application, std::string applicationName)
    : application_(application), applicationName_(std::move(applicationName)),
      host_(std::make_unique<ModelHost>(*this)), model_(*host_)
{
}

CSkinFrame::~CSkinFrame()
{
    // The preview was given this frame as its status callback in CreateContent. Clearing it keeps
    // the preview from reporting to a deleted frame.
    if (LBeamvista* preview = Preview())
        preview->SetStatusCallback(nullptr);
}

LBeamvista* CSkinFrame::Preview() const
{
    // Null both before CreateContent has made the view and when the view holds no preview.
    return view_ != nullptr ? view_->View().Preview() : nullptr;
}

wxWindow* CSkinFrame::TopLevel() const
{
    // For the own frame this is frame_. For the control it is the host's top-level window.
    return wxGetTopLevelParent(const_cast<CSkinFrame*>(this));
}

bool CSkinFrame::LoadSkin()
{
    // On failure, creationError_ holds a sentence that callers print after their own "could not be
    // made" prefix.
    const CError error = ReadPictureResource(ResourceKind::Picture, kSkinBitmapId, skin_);
    if (error.Failed()) {
        creationError_ = std::string("its skin picture could not be read: ") + error.Text().CStr();
        return false;
    }
    // The skin must be at least as large as the layout expects, because the composer reads fixed
    // areas of it.
    if (skin_->Width() < kSkinBitmapWidth || skin_->Height() < kSkinBitmapHeight) {
        creationError_ = "its skin picture is smaller than 1024 x 768";
        return false;
    }
    // The locked pixels stay held in skinPixels_ so that each paint can read them without locking
    // again.
    skinPixels_ = skin_->LockPixels();
    titleFont_ = FontFace::Create(SkinTitleFontSpec());
    return true;
}

bool CSkinFrame::CreateFrame(const std::vector<std::string>& startupPaths)
{
    // The skin is loaded before any window is made, so a failed load leaves nothing to tear down.
    if (!LoadSkin())
        return false;
    const SkinPlacement placement = LoadSkinPlacement();
    // The stored placement is fitted into the current screens' work areas first, so a rectangle
    // saved on a missing monitor still comes up visible.
    const RasterRect rect = FittedRect(placement.rect);
    frame_ = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(applicationName_),
                         wxPoint(rect.left, rect.top), wxSize(rect.right - rect.left, rect.bottom - rect.top),
                         wxDEFAULT_FRAME_STYLE | wxFRAME_SHAPED);
    frame_->SetMinSize(wxSize(kMinTrackSize, kMinTrackSize));
    frame_->SetIcon(ProgramIcon());
    frame_->Bind(wxEVT_MOVE, &CSkinFrame::OnFrameMove, this);
    frame_->Bind(wxEVT_SIZE, &CSkinFrame::OnFrameSize, this);
    frame_->Bind(wxEVT_MAXIMIZE, &CSkinFrame::OnFrameMaximize, this);
    frame_->Bind(wxEVT_MENU, &CSkinFrame::OnMenu, this);
    frame_->Bind(wxEVT_MENU_OPEN, &CSkinFrame::OnMenuOpen, this);
    frame_->Bind(wxEVT_CLOSE_WINDOW, &CSkinFrame::OnClose, this);
    // This window becomes the frame's only child and fills its client area. If it cannot be made,
    // the top-level frame is destroyed again and frame_ is reset, so the object is back to its
    // unmade state.
    if (!Create(frame_, wxID_ANY, wxDefaultPosition, frame_->GetClientSize(),
                wxBORDER_NONE | wxWANTS_CHARS)) {
        creationError_ = "the toolkit could not make its window";
        frame_->Destroy();
        frame_ = nullptr;
        return false;
    }
    BuildMenuBar();
    // creating_ stays set through CreateContent, while the start-up shows are opened, so that
    // OnClose can defer a close asked during that time.
    creating_ = true;
    CreateContent(startupPaths);
    creating_ = false;
    // A close asked while the content was being made is carried out now. The window is never shown
    // and creation still counts as a success.
    if (closeAsked_) {
        frame_->Close();
        return true;
    }
    // The first layout request is always applied, because the frame is not shown yet. It sets the
    // full skin with the saved skinMin.
    SetSkinLayout(true, placement.skinMin);
    if (placement.maximized)
        frame_->Maximize(true);
    frame_->Show();
    view_->SetFocus();
    return true;
}

bool CSkinFrame::CreateAsChild(wxWindow* parent, const std::vector<std::string>& startupPaths)
{
    // The control keeps frame_ null, so it gets no menu bar, no frame mode changes and no
    // maximise, and it sizes itself to its parent's client area.
    if (!LoadSkin() || !Create(parent, wxID_ANY, wxDefaultPosition, parent->GetClientSize(), wxBORDER_NONE))
        return false;
    // The model's style is set before CreateContent so that its ApplyFrameMode and first layout
    // use these flags.
    model_.State().style = {false, false, false, false, true};
    CreateContent(startupPaths);
    return true;
}

void CSkinFrame::CreateContent(const std::vector<std::string>& startupPaths)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The skin is painted entirely in OnPaint, so the toolkit's background erase is turned off.
    model_.State().hasWindow = true;
    view_ = new WxChildView(this, applicationName_);
    // Keys reach the view first. The filter gives the frame's key actions a chance before the view
    // handles them.
    view_->SetKeyFilter([this](const UiKeyEvent& key) { return OnKey(key.virtualKey, key.modifiers); });
    Bind(wxEVT_PAINT, &CSkinFrame::OnPaint, this);
    Bind(wxEVT_SIZE, &CSkinFrame::OnSize, this);
    for (const auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_DCLICK})
        Bind(type, &CSkinFrame::OnMouseDown, this);
    for (const auto type : {wxEVT_LEFT_UP, wxEVT_MIDDLE_UP})
        Bind(type, &CSkinFrame::OnMouseUp, this);
    for (const auto type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_DCLICK})
        Bind(type, &CSkinFrame::OnRightButton, this);
    Bind(wxEVT_MOTION, &CSkinFrame::OnMouseMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &CSkinFrame::OnMouseLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CSkinFrame::OnCaptureLost, this);
    Bind(wxEVT_DESTROY, &CSkinFrame::OnDestroy, this);
    // Focus that lands on this window is passed on to the view, which is the one that takes keys.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { view_->SetFocus(); });
    if (wxWindow* top = TopLevel())
        top->Bind(wxEVT_ACTIVATE, &CSkinFrame::OnTopLevelActivate, this);
    ApplyFrameMode(model_.State(), GetFrameMode());
    LayoutSkin();
    // The view is laid out before it opens the start-up paths, so the preview starts at its final
    // size.
    view_->Bootstrap(startupPaths);
    if (LBeamvista* preview = Preview())
        preview->SetStatusCallback(this);
    else
        SayOpenGlIsMissing(applicationName_, view_->View().PreviewFailure());
}

void CSkinFrame::BuildMenuBar()
{
    // Without a menu resource there is no menu bar, and menuBar_ stays null, which SetFrameMode
    // checks for.
    const UiMenu* resource = FindMenuResource(kMainMenuId);
    if (resource == nullptr)
        return;
    // The resource is copied before commands are removed, so the shared resource is left
    // untouched.
    UiMenu menu = *resource;
    for (int32_t id : kRemovedCommands)
        menu.RemoveCommand(id);
    // Removing commands can leave separators next to each other or at the ends of menus, and this
    // step tidies them after the removal.
    RemoveRedundantMenuSeparators(menu.items);
    menuBar_ = new wxMenuBar;
    for (const UiMenuItem& top : menu.items) {
        auto* sub = new wxMenu;
        // AppendMenuItems is given menuCommands_, the map from toolkit item ids to command ids
        // that OnMenu and UpdateItems look up.
        AppendMenuItems(*sub, top.items, menuCommands_, IsCheckItem);
        menuBar_->Append(sub, MenuLabel(top.text));
    }
    frame_->SetMenuBar(menuBar_);
    // The bar starts hidden. SetFrameMode shows it only when the model's state asks for a menu
    // bar.
    menuBar_->Show(false);
}

void CSkinFrame::SyncWindowState()
{
    SkinFrameState& state = model_.State();
    if (frame_ != nullptr) {
        // A full-screen frame counts as maximised in the model. The control's state is left as it
        // was, since it has neither state.
        state.maximized = frame_->IsMaximized() || frame_->IsFullScreen();
        state.minimized = frame_->IsIconized();
    }
}

int32_t CSkinFrame::GetFrameMode()
{
    SyncWindowState();
    return ::GetFrameMode(model_.State());
}

void CSkinFrame::SetFrameMode(int32_t mode)
{
    SkinFrameState& state = model_.State();
    Refresh(false);
    // ApplyFrameMode updates the model's state and reports whether the mode is full screen. The
    // steps that follow bring the toolkit window in line with that state.
    const bool fullScreen = ApplyFrameMode(state, mode);
    if (frame_ != nullptr) {
        // Full screen is left before the decoration and menu bar change, and entered only after
        // them. The toolkit then works out the full-screen size from the final decoration.
        if (!fullScreen && frame_->IsFullScreen())
            frame_->ShowFullScreen(false);
        SetWindowDecorated(*frame_, state.style.caption);
        if (menuBar_ != nullptr && menuBar_->IsShown() != state.menuBar) {
            menuBar_->Show(state.menuBar);
            // Showing or hiding the menu bar changes the client size, so a size event is forced to
            // lay the skin out again.
            frame_->SendSizeEvent();
        }
        if (fullScreen)
            frame_->ShowFullScreen(true);
    }
    LayoutSkin();
}

void CSkinFrame::SetSkinLayout(bool skin, bool skinMin)
{
    SkinFrameState& state = model_.State();
    // Nothing changes when the request matches and the frame is already shown. A hidden or missing
    // frame always applies it, which lets the first call in CreateFrame go through.
    if (state.skin == skin && state.skinMin == skinMin && frame_ != nullptr && frame_->IsShown())
        return;
    // Whenever the skin is on before or after the change, the mode goes back to 0. Only a change
    // between two non-skin layouts keeps the current frame mode.
    const int32_t mode = state.skin || skin ? 0 : GetFrameMode();
    state.skin = skin;
    state.skinMin = skinMin;
    SetFrameMode(mode);
}

void CSkinFrame::TogglePlaybackControls()
{
    // Switching the playback controls leaves the skin and flips skinMin.
    SetSkinLayout(false, !model_.State().skinMin);
}

void CSkinFrame::CycleCaptionFrame()
{
    // The window state is synced first, so the next step is chosen from whether the window is
    // maximised right now.
    SyncWindowState();
    const CaptionFrameStep step = NextCaptionFrameStep(model_.State());
    model_.State().skin = step.skin;
    SetFrameMode(step.mode);
}

bool CSkinFrame::IsFullScreen()
{
    // Mode 3 is the frame's own full screen. The preview can also be full screen in a window of
    // its own.
    return GetFrameMode() == 3 || (view_ != nullptr && view_->View().IsFullScreen());
}

void CSkinFrame::SetFullScreen(bool on, bool maximisedKind)
{
    const bool frameFullScreen = GetFrameMode() == 3;
    const bool previewFullScreen = view_ != nullptr && view_->View().IsFullScreen();
    // Two full-screen kinds exist: frame mode 3 (maximisedKind) and the preview's own window. For
    // example, asking for mode 3 while the preview is full screen first leaves the preview's full
    // screen, then sets mode 3.
    const bool otherKind = maximisedKind ? previewFullScreen : frameFullScreen;
    if (!on || otherKind) {
        // A maximised frame is left through RestoreNormal. Otherwise only the preview's full
        // screen is turned off.
        if (model_.State().maximized)
            RestoreNormal();
        else if (view_ != nullptr)
            view_->View().SetFullScreen(false);
        if (!on)
            return;
    }
    if (maximisedKind)
        SetFrameMode(3);
    else if (view_ != nullptr)
        view_->View().SetFullScreen(true);
}

void CSkinFrame::ToggleFullScreen(bool maximisedKind)
{
    SetFullScreen(!IsFullScreen(), maximisedKind);
}

void CSkinFrame::RestoreNormal()
{
    // The toolkit window is taken out of full screen and maximise before the model's mode is set
    // to 0, so the two agree.
    if (frame_ != nullptr) {
        if (frame_->IsFullScreen())
            frame_->ShowFullScreen(false);
        frame_->Maximize(false);
    }
    SetFrameMode(0);
}

void CSkinFrame::SetTopMost(bool on)
{
    // topMost_ changes only when the environment reports success, so the menu's check mark follows
    // the window's real state.
    if (CurrentUiEnvironment().SetTopMost(UiWindowId(TopLevel()), on))
        topMost_ = on;
}

void CSkinFrame::LayoutSkin()
{
    SyncWindowState();
    const SkinFrameState& state = model_.State();
    const wxSize size = GetClientSize();
    model_.Layout(size.x, size.y);
    model_.SetMaximized(state.maximized);
    // Only the large skin gets a rounded shape. Every other layout clears the shape, so the window
    // is rectangular again.
    if (frame_ != nullptr && IsLargeSkin(state)) {
        wxRegion shape;
        for (const RasterRect& r : RoundedWindowShape(size.x, size.y))
            shape.Union(r.left, r.top, r.right - r.left, r.bottom - r.top);
        frame_->SetShape(shape);
    } else if (frame_ != nullptr) {
        ClearWindowShape(*frame_);
    }
    RasterRect view = SkinViewRect(state, size.x, size.y);
    const int32_t band = OwnFrameBand(state);
    // The view is inset by the frame's own band on every side. For example, a view rectangle of
    // {0,0,100,50} with band 4 becomes {4,4,96,46}. The max calls keep the right and bottom edges
    // from crossing the left and top when the area is narrower than two bands.
    view = {view.left + band, view.top + band, std::max(view.left + band, view.right - band),
            std::max(view.top + band, view.bottom - band)};
    if (view_ != nullptr)
        view_->SetSize(view.left, view.top, view.right - view.left, view.bottom - view.top);
    TrackWindowRect();
    Refresh(false);
}

void CSkinFrame::TrackWindowRect()
{
    if (frame_ == nullptr) {
        // The control's frame, a child, is never minimised or maximised: its place on the screen
        // is what it keeps. It has none until its host's window is shown, and its host moves it
        // without telling it, so the place is read again when it is saved.
        placementDirty_ = true;
        TrackChildScreenRect();
        return;
    }
    // A minimised window's position says nothing about where it should come back, so it neither
    // marks the placement dirty nor changes the saved rectangle.
    if (frame_->IsIconized())
        return;
    placementDirty_ = true;
    // Maximised and full-screen windows mark the placement dirty but keep the last ordinary
    // rectangle, which is saved next to the maximised flag.
    if (frame_->IsMaximized() || frame_->IsFullScreen())
        return;
    // The window's own size, as the toolkit set it (the window system may not have carried out a
    // resize yet), without the title bar and border that the window manager puts round it in the
    // ordinary window's step: the next start shows the skin, which has none, at this size. The place
    // is the top left of all of it, where the window manager keeps the window as the step changes.
    const wxPoint place = WindowFramePosition(*frame_);
    const wxSize size = WindowOwnSize(*frame_);
    savedRect_ = {place.x, place.y, place.x + size.x, place.y + size.y};
    rectValid_ = true;
}

void CSkinFrame::TrackChildScreenRect()
{
    // Before the host's window is shown, the control has no place on the screen, and the previous
    // rectangle is kept.
    if (!HasScreenPlace(*this))
        return;
    const wxRect rect = GetScreenRect();
    savedRect_ = {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    rectValid_ = true;
}

void CSkinFrame::SavePlacement()
{
    placementDirty_ = false;
    // The control's place is read again here because its host may have moved it without telling
    // it.
    if (frame_ == nullptr)
        TrackChildScreenRect();
    const bool maximized = frame_ != nullptr && frame_->IsMaximized();
    // A frame without its preview is no size a user chose for watching shows.
    const bool keepsRect = rectValid_ && Preview() != nullptr;
    SaveSkinPlacement(maximized, keepsRect ? &savedRect_ : nullptr, model_.State().skinMin);
}

bool CSkinFrame::SavePlacementIfDirty()
{
    // Saves only when a move, a size or a layout has marked the placement since the last save.
    if (placementDirty_)
        SavePlacement();
    return false;
}

bool CSkinFrame::RouteCommand(int32_t id, UiCommandCode code, UiCommandUpdate* update)
{
    // The view sees a command first, then this frame, then the application. The first target that
    // claims it ends the search.
    if (view_ != nullptr && view_->View().OnCmdMsg(id, code, update))
        return true;
    if (OnCmdMsg(id, code, update))
        return true;
    return application_.OnCmdMsg(id, code, update);
}

bool CSkinFrame::OnCmdMsg(int32_t id, UiCommandCode code, UiCommandUpdate* update)
{
    const bool previewFullScreen = view_ != nullptr && view_->View().IsFullScreen();
    const SkinFrameAction action = FrameCommandAction(id, code == UiCommandCode::Execute, previewFullScreen);
    // Commands with no frame action belong to other targets, except Exit, which the frame claims
    // and carries out by closing its top-level window.
    if (action == SkinFrameAction::kNone) {
        if (id != kExit)
            return false;
        if (code == UiCommandCode::Execute && TopLevel() != nullptr)
            TopLevel()->Close();
        return true;
    }
    // The frame claims an Update for every command it has an action for. It fills in only the two
    // check marks it owns and leaves the rest of the update as the caller set it.
    if (code == UiCommandCode::Update) {
        if (update != nullptr && id == kCmdAlwaysOnTop)
            update->checked = topMost_;
        if (update != nullptr && id == kCmdPlaybackControl)
            update->checked = model_.State().skinMin;
        return true;
    }
    RunAction(static_cast<int32_t>(action));
    return true;
}

void CSkinFrame::RunAction(int32_t action)
{
    switch (static_cast<SkinFrameAction>(action)) {
    case SkinFrameAction::kToggleTopmost:
        SetTopMost(!topMost_);
        break;
    case SkinFrameAction::kToggleFullScreen:
        // From a command, Ctrl held at that moment picks frame mode 3 over the preview's own full
        // screen.
        ToggleFullScreen(CurrentUiEnvironment().IsKeyDown(vk::kControl));
        break;
    case SkinFrameAction::kCycleCaptionFrame:
        CycleCaptionFrame();
        break;
    case SkinFrameAction::kTogglePlaybackControls:
        TogglePlaybackControls();
        break;
    case SkinFrameAction::kClose:
        if (wxWindow* top = TopLevel())
            top->CallAfter([top] { top->Close(); });
        break;
    case SkinFrameAction::kRestore:
        RestoreNormal();
        break;
    case SkinFrameAction::kNone:
        break;
    }
}

bool CSkinFrame::OnKey(int32_t virtualKey, uint32_t modifiers)
{
    SyncWindowState();
    const bool alt = (modifiers & kUiAlt) != 0;
    const bool ctrl = (modifiers & kUiCtrl) != 0;
    const SkinFrameAction action = FrameKeyAction(virtualKey, alt, ctrl, model_.State().maximized);
    if (action == SkinFrameAction::kNone)
        return false;
    // From a key, the Ctrl of the key's own modifiers picks the full-screen kind, and the key
    // state is not asked for again.
    if (action == SkinFrameAction::kToggleFullScreen)
        ToggleFullScreen(ctrl);
    else
        RunAction(static_cast<int32_t>(action));
    return true;
}

int CSkinFrame::OnPreviewCommand(uint32_t id, int32_t code, void*, void* handlerInfo)
{
    const int32_t command = FrameCommandForPreviewCommand(static_cast<int32_t>(id));
    const auto commandCode = static_cast<UiCommandCode>(code);
    // An Update with no update record to fill is claimed by nothing, so nothing is routed.
    if (commandCode == UiCommandCode::Update && handlerInfo == nullptr)
        return 0;
    return RouteCommand(command, commandCode, static_cast<UiCommandUpdate*>(handlerInfo)) ? 1 : 0;
}

void CSkinFrame::SetFileName(const char* title)
{
    const wxString text = wxString::FromUTF8(title != nullptr ? title : "");
    // Only the frame's own top-level window takes the show's name as its title. A control leaves
    // its host's title alone.
    if (wxWindow* top = TopLevel(); top != nullptr && frame_ != nullptr)
        top->SetLabel(text);
    title_ = ToUtf16(text);
    // Only the large skin draws the title, in the band above kSkinViewTop, so only that band is
    // repainted.
    if (IsLargeSkin(model_.State()))
        RefreshRect(wxRect(0, 0, GetClientSize().x, kSkinViewTop), false);
}

void CSkinFrame::SetPlayState(int32_t state, bool moreThanOneShow, bool opened)
{
    model_.SetPlayState(state, moreThanOneShow, opened);
}

void CSkinFrame::SetPosition(float progress, float loaded)
{
    model_.SetPosition(progress, loaded);
}

void CSkinFrame::SetMute(bool muted)
{
    model_.SetMute(muted);
}

void CSkinFrame::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // The canvas is kept between paints and made again only when the client size changes.
    if (!canvas_ || canvas_->Width() != size.x || canvas_->Height() != size.y)
        canvas_ = RasterBitmap::Create(size.x, size.y);
    if (!canvas_)
        return;
    // Only the part of the canvas covered by the update region's bounding box is composed and
    // copied, clipped to the client area.
    const wxRect box = GetUpdateRegion().GetBox().Intersect(wxRect(size));
    if (box.IsEmpty())
        return;
    const RasterRect clip{box.x, box.y, box.x + box.width, box.y + box.height};
    // What no skin covers is our own frame band's colour.
    canvas_->FillRect(clip, FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVEBORDER)));
    // The skin picture wraps the pixels locked in LoadSkin, together with its width, height and
    // pitch.
    const SkinPicture picture{static_cast<const uint8_t*>(skinPixels_.GetData()), skin_->Width(),
                              skin_->Height(), skin_->Pitch()};
    ComposeSkin(*canvas_, picture, model_, {titleFont_.get(), title_}, SystemColours(), clip);

    wxImage image(box.width, box.height, false);
    unsigned char* rgb = image.GetData();
    for (int32_t y = 0; y < box.height; ++y) {
        const uint8_t* from = canvas_->PixelAt(box.x, box.y + y);
        // Each canvas pixel is kBytesPerPixel bytes wide. Bytes 2, 1 and 0 of each pixel are
        // copied into the image's red, green and blue, three bytes per pixel.
        for (int32_t x = 0; x < box.width; ++x, from += RasterBitmap::kBytesPerPixel, rgb += 3) {
            rgb[0] = from[2];
            rgb[1] = from[1];
            rgb[2] = from[0];
        }
    }
    dc.DrawBitmap(wxBitmap(image), box.x, box.y);
}

void CSkinFrame::OnSize(wxSizeEvent& event)
{
    LayoutSkin();
    event.Skip();
}

bool CSkinFrame::BeginFrameDrag(const wxMouseEvent& event)
{
    wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(TopLevel());
    // Drags are started only for the own frame, only with the left button, and only while no skin
    // element is held pressed.
    if (frame_ == nullptr || top == nullptr || event.GetButton() != wxMOUSE_BTN_LEFT ||
        model_.Pressed() != kSkinNone)
        return false;
    SyncWindowState();
    const wxSize size = GetClientSize();
    // Whether the point lies over a skin element is passed to the hit test, so the test can decide
    // what a press on an element counts as.
    const bool overElement = model_.HitElement(event.GetX(), event.GetY()) != kSkinNone;
    const FrameHit hit =
        SkinFrameHitTest(model_.State(), size.x, size.y, event.GetX(), event.GetY(), overElement);
    if (hit == FrameHit::kClient)
        return false;
    const wxPoint screen = ClientToScreen(event.GetPosition());
    const auto time = static_cast<uint32_t>(event.GetTimestamp());
    // A double click on the caption maximises or restores. A maximised window accepts only caption
    // drags, but the press is still consumed, so the model does not see it.
    if (hit == FrameHit::kCaption && event.ButtonDClick())
        host_->ToggleMaximize();
    else if (hit == FrameHit::kCaption || !model_.State().maximized)
        BeginWindowFrameDrag(*top, hit, kGdkLeftButton, screen.x, screen.y, time);
    return true;
}

void CSkinFrame::UpdateCursor(int32_t x, int32_t y)
{
    FrameHit hit = FrameHit::kClient;
    // While an element is pressed, and for the control, the ordinary client cursor is kept.
    if (frame_ != nullptr && model_.Pressed() == kSkinNone) {
        const wxSize size = GetClientSize();
        hit = SkinFrameHitTest(model_.State(), size.x, size.y, x, y, model_.HitElement(x, y) != kSkinNone);
    }
    SetFrameHitCursor(*this, hit);
}

void CSkinFrame::OnMouseDown(wxMouseEvent& event)
{
    // A press on the frame's caption or edges goes to the window system's drag and never reaches
    // the model.
    if (BeginFrameDrag(event))
        return;
    model_.OnButtonDown(SkinButtonOf(event), event.GetX(), event.GetY());
}

void CSkinFrame::OnMouseUp(wxMouseEvent& event)
{
    model_.OnButtonUp(SkinButtonOf(event), event.GetX(), event.GetY());
}

void CSkinFrame::OnMouseMotion(wxMouseEvent& event)
{
    // The cursor is updated after the model, so it reflects the model's pressed state after this
    // move.
    model_.OnMouseMove(event.GetX(), event.GetY());
    UpdateCursor(event.GetX(), event.GetY());
}

void CSkinFrame::OnMouseLeave(wxMouseEvent& event)
{
    model_.OnMouseLeave();
    event.Skip();
}

void CSkinFrame::OnRightButton(wxMouseEvent&)
{
    model_.OnRightButton();
}

void CSkinFrame::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    model_.OnCaptureLost();
}

void CSkinFrame::OnFrameMove(wxMoveEvent& event)
{
    TrackWindowRect();
    event.Skip();
}

void CSkinFrame::OnFrameSize(wxSizeEvent& event)
{
    TrackWindowRect();
    event.Skip();
}

void CSkinFrame::OnFrameMaximize(wxMaximizeEvent& event)
{
    LayoutSkin();
    event.Skip();
}

void CSkinFrame::OnMenu(wxCommandEvent& event)
{
    const auto command = menuCommands_.find(event.GetId());
    // Unknown items and commands that no target claims are passed on to the toolkit.
    if (command == menuCommands_.end() || !RouteCommand(command->second, UiCommandCode::Execute, nullptr))
        event.Skip();
}

void CSkinFrame::OnMenuOpen(wxMenuEvent& event)
{
    // Items are brought up to date each time a menu opens, not when commands change.
    if (wxMenu* menu = event.GetMenu())
        UpdateItems(*menu, *this, menuCommands_);
    event.Skip();
}

void CSkinFrame::OnClose(wxCloseEvent& event)
{
    // The creation opens the command line's shows, whose boxes run loops that may hand out a close
    // (a signal's): the frame, its view and the preview would be deleted under the code still
    // making them. The close waits for the creation's end.
    if (creating_ && event.CanVeto()) {
        closeAsked_ = true;
        event.Veto();
        return;
    }
    const LBeamvista* preview = Preview();
    // The frame stays open while the preview's open dialog is up, unless the close cannot be
    // refused.
    if (event.CanVeto() && preview != nullptr && preview->OpenDialogActive()) {
        event.Veto();
        return;
    }
    // Saving now, and not on a later idle, keeps the last move or size from being lost with the
    // frame.
    SavePlacementIfDirty();
    // The frame goes away when the loop is next idle. A tick that outlasts its period (a large
    // picture on a slow renderer) would keep the loop from ever being idle, so the ticks end here.
    if (LBeamvista* preview = Preview())
        preview->StopTimer();
    event.Skip();
}

void CSkinFrame::OnTopLevelActivate(wxActivateEvent& event)
{
    event.Skip();
    // The toolkit puts the window's own focus back after this event, when it still knows one.
    if (event.GetActive())
        CallAfter(&CSkinFrame::FocusViewWhenUnfocused);
}

void CSkinFrame::FocusViewWhenUnfocused()
{
    wxWindow* top = TopLevel();
    if (view_ == nullptr || top == nullptr || !top->IsEnabled())
        return;
    // The step runs a turn after the activation that asked for it, and by then another window may
    // be the active one: a dialog chosen from the popup, whose keyboard grab took the activation
    // away from the frame and gave it back. Focus given into a window that is not active would
    // activate it again, over the window the user is in; so the step acts only while the frame is
    // still the active window and the focus is in none of the program's other windows.
    if (!IsActiveWindow(*top))
        return;
    wxWindow* focus = wxWindow::FindFocus();
    if (focus != nullptr && wxGetTopLevelParent(focus) != top)
        return;
    // The preview's own full-screen window covers the frame: the preview takes the focus back
    // there.
    if (LBeamvista* preview = Preview();
        preview != nullptr && preview->IsFullScreen() && preview->HasWindow()) {
        preview->Window()->Raise();
        CurrentUiEnvironment().SetFocus(preview->WindowId());
        return;
    }
    // The frame and the windows that only hold it (a host's top-level, the control's surface)
    // keep no focus of their own.
    if (focus == nullptr || focus == this || focus->IsDescendant(this))
        view_->SetFocus();
}

void CSkinFrame::OnDestroy(wxWindowDestroyEvent& event)
{
    // Destroy events from child windows travel up to this handler too, and only the frame's own
    // destruction is acted on.
    if (event.GetEventObject() == this) {
        // A top-level frame saved its placement as it closed; the control's frame has no closing
        // of its own.
        if (frame_ == nullptr)
            SavePlacementIfDirty();
        if (LBeamvista* preview = Preview())
            preview->SetStatusCallback(nullptr);
    }
    // The event is passed on so that other handlers of the destruction, such as the application's,
    // still run.
    event.Skip();
}
