// The preview's own window: its three placements (child, popup, full screen), re-creation in the
// same place, the size presets, the caption/frame and topmost toggles, and its teardown. Every
// change of placement destroys the window and makes a new one with a new GL context.
#include "preview/l_beamvista.h"

#include "foundation/errors/c_error.h"
#include "foundation/tasks/l_mutex.h"
#include "platform/core/gui_thread.h"
#include "platform/gl/gl_format.h"
#include "platform/gl/gl_surface.h"

#include <memory>

namespace {

// Every placement gets this caption and icon; the visible title is set afterwards by UpdateTitle
// once the GL context exists.
constexpr const char* kWindowCaption = "Beam Vista";
constexpr int32_t kPreviewIconId = 2199;

} // namespace

bool LBeamvista::HasWindow() const
{
    // The window object can outlive its native window after Destroy(), so both the pointer and
    // Exists() are checked; the other methods use this test before touching window_.
    return window_ != nullptr && window_->Exists();
}

UiWindowId LBeamvista::WindowId() const
{
    return HasWindow() ? window_->Id() : UiWindowId();
}

UiWindowId LBeamvista::SharedWindow() const
{
    // sharedWindow_ is read and written only under GlobalMutex. CreatePreviewWindow sets it to
    // each new window and OnDestroyed clears it.
    LMutexLocker lock(GlobalMutex);
    return sharedWindow_;
}

void LBeamvista::SetSharedWindow(UiWindowId window)
{
    LMutexLocker lock(GlobalMutex);
    sharedWindow_ = window;
}

int32_t LBeamvista::MonitorOfWindow() const
{
    UiEnvironment& environment = CurrentUiEnvironment();
    if (!HasWindow())
        return 0;
    // Without a live window this reports monitor 0; otherwise it reports the monitor nearest the
    // window's screen rectangle.
    return MonitorNearest(environment.Monitors(), environment.ScreenRectOf(window_->Id()));
}

bool LBeamvista::CreatePreviewWindow(NativeWindowKind kind, UiWindowId parent, const UiRect& requested)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::CreatePreviewWindow");
    BindParameters();
    // The monitor must be read before CloseWindow destroys the old window, because MonitorOfWindow
    // needs a live window. FullScreenRect and the display-mode calls then use monitor_.
    monitor_ = MonitorOfWindow();
    // The old native window is destroyed and its object dropped before the new one is made, so
    // there is only one preview window at a time.
    CloseWindow(true);
    window_.reset();

    UiEnvironment& environment = CurrentUiEnvironment();
    UiRect rect = requested;
    // Full screen takes its rectangle from the monitor and leaves savedRect_ and savedParent_
    // untouched. This lets SetFullScreen(false) return to the last windowed placement.
    if (kind == NativeWindowKind::FullScreen) {
        rect = FullScreenRect(requested.Width(), requested.Height());
    } else {
        savedRect_ = requested;
        fullScreen_ = false;
        // Only a child placement remembers its parent. A popup clears it, so leaving full screen
        // later goes back to a popup.
        savedParent_ = kind == NativeWindowKind::Child ? parent : UiWindowId();
    }

    NativeWindowSpec spec;
    spec.kind = kind;
    spec.parent = parent;
    spec.rect = rect;
    spec.title = kWindowCaption;
    spec.iconId = kPreviewIconId;
    spec.acceptDrops = true;
    spec.gl.forceGeneric = livePars_.o_force_generic_opengl != 0;
    CError error;
    window_ = environment.CreateNativeWindow(spec, *this, error);
    if (!window_) {
        // The error text is kept and window_ stays null, so HasWindow() reports no window.
        windowFailure_ = error.Text().CStr();
        return false;
    }
    SetSharedWindow(window_->Id());

    // creatingContext_ marks only the span of CreateGLContext and is cleared on both outcomes
    // before anything else runs.
    creatingContext_ = true;
    const bool made = CreateGLContext();
    creatingContext_ = false;
    if (!made) {
        // A window without a context is destroyed. window_ keeps the dead object, which
        // HasWindow() reports as absent.
        CloseWindow(true);
        return false;
    }
    UpdateTitle();
    window_->Show(true);
    if (recreateDeferred_) {
        // The driver defaults changed the rendering switch while the context was made: one new
        // window with the final value.
        recreateDeferred_ = false;
        // recreateDeferred_ is cleared first, so this runs once. Recreate reads the current
        // placement, and the second window lands where this one is.
        return Recreate();
    }
    return true;
}

UiRect LBeamvista::FullScreenRect(int32_t width, int32_t height)
{
    const std::vector<UiMonitor> monitors = CurrentUiEnvironment().Monitors();
    const UiRect screen =
        monitors.empty() ? UiRect{} : monitors[std::min<size_t>(monitor_, monitors.size() - 1)].rect;
    UiRect rect = screen;
    // The mode is changed only for a positive size that differs from the monitor's. For example,
    // 1280x720 on a 1920x1080 monitor at (1920,0) gives {1920,0,1280x720} if the change succeeds.
    // Otherwise the window covers the whole monitor at its current mode.
    if (width > 0 && height > 0 && (width != screen.Width() || height != screen.Height()) &&
        ChangeDisplayMode(width, height, 0))
        rect = UiRect::FromSize(screen.left, screen.top, width, height);
    // The requested size is stored even when unused, so CreateFullScreen's same-size check and
    // CurrentPlacement repeat the same request.
    fullScreenWidth_ = width;
    fullScreenHeight_ = height;
    fullScreen_ = true;
    return rect;
}

bool LBeamvista::CreateAsPopup(UiWindowId parent, const UiRect* rect)
{
    // With no explicit rectangle, a live popup under the same parent is only raised, avoiding a
    // new window and GL context.
    if (rect == nullptr && HasWindow() && !fullScreen_ && window_->Kind() == NativeWindowKind::Popup &&
        window_->Parent() == parent) {
        window_->Raise();
        return true;
    }
    return CreatePreviewWindow(NativeWindowKind::Popup, parent, rect != nullptr ? *rect : kDefaultPopupRect);
}

bool LBeamvista::CreateAsChild(UiWindowId parent, const UiRect* rect)
{
    // A child needs a parent. A null id fails without touching the current window.
    if (!parent)
        return false;
    if (rect == nullptr && HasWindow() && !fullScreen_ && window_->Kind() == NativeWindowKind::Child &&
        window_->Parent() == parent) {
        window_->Raise();
        return true;
    }
    // Without a rectangle the child fills the parent's client area.
    const UiRect whole = CurrentUiEnvironment().ClientRectOf(parent);
    return CreatePreviewWindow(NativeWindowKind::Child, parent, rect != nullptr ? *rect : whole);
}

bool LBeamvista::CreateFullScreen(UiWindowId parent, int32_t width, int32_t height)
{
    // Same parent and same requested size only raise the window. A stored 0x0 matches a new 0x0,
    // which FullScreenRect treats as the monitor's own mode.
    if (HasWindow() && fullScreen_ && window_->Parent() == parent && fullScreenWidth_ == width &&
        fullScreenHeight_ == height) {
        window_->Raise();
        return true;
    }
    // The size travels as the rectangle's width and height; CreatePreviewWindow turns it into the
    // monitor rectangle.
    return CreatePreviewWindow(NativeWindowKind::FullScreen, parent, UiRect{0, 0, width, height});
}

bool LBeamvista::CurrentPlacement(bool fullScreen, WindowPlacement& placement)
{
    if (!HasWindow())
        return false;
    placement.parent = window_->Parent();
    if (fullScreen) {
        placement.kind = NativeWindowKind::FullScreen;
        placement.rect = UiRect{0, 0, fullScreenWidth_, fullScreenHeight_};
        return true;
    }
    placement.kind = window_->Kind();
    placement.rect = window_->RectInParent();
    // For a child, the rectangle is refreshed only while it is neither minimised nor maximised.
    // Re-creating a maximised child therefore restores its normal rectangle.
    if (placement.kind == NativeWindowKind::Child) {
        if (!window_->IsMinimised() && !window_->IsMaximised())
            savedRect_ = placement.rect;
        placement.rect = savedRect_;
    }
    return true;
}

bool LBeamvista::RecreateWindow(bool fullScreen)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::RecreateWindow");
    WindowPlacement placement;
    if (!CurrentPlacement(fullScreen, placement))
        return false;
    return CreatePreviewWindow(placement.kind, placement.parent, placement.rect);
}

bool LBeamvista::Recreate()
{
    return RecreateWindow(fullScreen_);
}

bool LBeamvista::SetFullScreen(bool on)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::SetFullScreen");
    // The current parent, or none, is kept so that leaving full screen as a popup stays under the
    // same parent.
    const UiWindowId parent = HasWindow() ? window_->Parent() : UiWindowId();
    if (on)
        return fullScreen_ || CreateFullScreen(parent, fullScreenWidth_, fullScreenHeight_);
    if (!fullScreen_)
        return true;
    // Leaving full screen returns to the saved child parent if there is one, else to a popup. Both
    // use savedRect_.
    if (savedParent_)
        return CreateAsChild(savedParent_, &savedRect_);
    return CreateAsPopup(parent, &savedRect_);
}

bool LBeamvista::ToggleFullScreen()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::ToggleFullScreen");
    return SetFullScreen(!fullScreen_);
}

bool LBeamvista::SetClientSize(int32_t width, int32_t height)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::SetClientSize");
    if (!HasWindow())
        return false;
    UiEnvironment& environment = CurrentUiEnvironment();
    const UiWindowId topLevel = environment.TopLevelOf(window_->Id());
    const UiSize outer = environment.WindowSizeOf(topLevel);
    const UiRect client = window_->ClientRect();
    // The outer size changes by the difference between the wanted and current client sizes,
    // keeping the frame thickness. Example: outer 816x639, client 800x600, request 640x480 gives
    // 656x519.
    return environment.ResizeWindow(
        topLevel, {outer.width + width - client.Width(), outer.height + height - client.Height()});
}

bool LBeamvista::IsTopMost()
{
    if (!HasWindow())
        return false;
    UiEnvironment& environment = CurrentUiEnvironment();
    return environment.IsTopMost(environment.TopLevelOf(window_->Id()));
}

bool LBeamvista::ToggleTopMost()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::ToggleTopMost");
    if (!HasWindow())
        return false;
    UiEnvironment& environment = CurrentUiEnvironment();
    const UiWindowId topLevel = environment.TopLevelOf(window_->Id());
    // A null top-level id fails rather than toggling nothing.
    if (!topLevel)
        return false;
    return environment.SetTopMost(topLevel, !environment.IsTopMost(topLevel));
}

void LBeamvista::ToggleCaptionFrame()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::ToggleCaptionFrame");
    // Child windows keep their decorations as they are.
    if (!HasWindow() || window_->Kind() == NativeWindowKind::Child)
        return;
    // Cycle: caption and frame, then frame only, then neither, then both again. A caption without
    // a frame goes to neither.
    if (window_->HasCaption())
        window_->SetDecorations(false, window_->HasFrame());
    else if (window_->HasFrame())
        window_->SetDecorations(false, false);
    else
        window_->SetDecorations(true, true);
    Redraw();
}

bool LBeamvista::CloseWindow(bool destroy)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::CloseWindow");
    if (!HasWindow())
        return false;
    if (destroy)
        window_->Destroy();
    else
        window_->Show(false);
    return true;
}

void LBeamvista::RememberPlacement()
{
    // Minimised, maximised and full-screen rectangles are never stored, so savedRect_ stays the
    // last normal placement.
    if (!HasWindow() || fullScreen_ || window_->IsMinimised() || window_->IsMaximised())
        return;
    savedRect_ = window_->RectInParent();
}

void LBeamvista::OnSize(int32_t width, int32_t height)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OnSize");
    SetViewport(width, height);
    RememberPlacement();
}

void LBeamvista::OnMove()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OnMove");
    RememberPlacement();
}

void LBeamvista::OnCloseRequest()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OnCloseRequest");
    // A close request hides the window rather than destroying it, so its GL context stays.
    CloseWindow(false);
}

void LBeamvista::OnShow(bool shown)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OnShow");
    // Only hiding while full screen matters here.
    if (shown || !fullScreen_)
        return;
    // Leaving full screen makes a new window; the hidden one is still inside its own hiding.
    const std::weak_ptr<const void> alive = lifetime_;
    CurrentUiEnvironment().PostAfterCurrentEvent([this, alive] {
        if (!alive.expired() && fullScreen_ && HasWindow() && !window_->IsShown())
            SetFullScreen(false);
    });
}

void LBeamvista::OnDestroyed()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OnDestroyed");
    // Focus and cursor are released first, then the display mode is restored on monitor_, the GL
    // context released and the shared id cleared.
    NotifyFocusLost();
    WakeCursor();
    RestoreDisplayMode();
    ReleaseGLContext();
    SetSharedWindow({});
}

bool LBeamvista::ChangeDisplayMode(int32_t width, int32_t height, int32_t)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::ChangeDisplayMode");
    CError error;
    // monitor_ was computed before the new window was made. The flag is set only on success, so
    // RestoreDisplayMode undoes only a change that happened.
    if (!CurrentUiEnvironment().ChangeDisplayMode(monitor_, {width, height}, error))
        return false;
    displayModeChanged_ = true;
    return true;
}

bool LBeamvista::RestoreDisplayMode()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::RestoreDisplayMode");
    if (!displayModeChanged_)
        return false;
    // The flag is cleared before restoring, so repeated calls return false even if restoration
    // fails.
    displayModeChanged_ = false;
    return CurrentUiEnvironment().RestoreDisplayMode(monitor_);
}
