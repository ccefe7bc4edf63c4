// Keyboard and mouse of the preview: the key table and the gestures work over the preview's
// operations (LBeamvistaInputHost); these members hand them the window's events.
#include "platform/core/deliverable_policy.h"
#include "platform/core/gui_thread.h"
#include "preview/key_table.h"
#include "preview/l_beamvista.h"

#include <utility>

namespace {

// Raises the preview's key flag for a key's handling, also one nested in another's.
class HandlingKey
{
  public:
    // The constructor saves the flag's previous value and raises it in one step through
    // std::exchange. The destructor puts that saved value back rather than false, so when an inner
    // handling ends, the outer handling's flag stays raised. Copying is deleted so that only one
    // object restores the flag.
    explicit HandlingKey(bool& flag) : flag_(flag), was_(std::exchange(flag, true)) {}
    ~HandlingKey() { flag_ = was_; }
    HandlingKey(const HandlingKey&) = delete;
    HandlingKey& operator=(const HandlingKey&) = delete;

  private:
    bool& flag_;
    bool was_;
};

} // namespace

bool LBeamvista::HandleKey(const UiKeyEvent& key)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::HandleKey");
    if (IsSystemKey(key.modifiers))
        return HandleSysKeyDown(key.virtualKey, key.modifiers);
    return HandleKeyDown(key.virtualKey, key.modifiers);
}

bool LBeamvista::HandleKeyDown(int32_t virtualKey, uint32_t modifiers)
{
    // The guard lives for the whole RunKeyDown call, so handlingKey_ is raised during the table's
    // operations. It is restored on return and also when an exception unwinds.
    const HandlingKey handling(handlingKey_);
    return RunKeyDown(inputHost_, virtualKey, modifiers);
}

bool LBeamvista::HandleSysKeyDown(int32_t virtualKey, uint32_t modifiers)
{
    const HandlingKey handling(handlingKey_);
    return RunSysKeyDown(inputHost_, virtualKey, modifiers);
}

// Takes a screen point and answers with the gestures' result, or false when the policy or the
// missing window rules the wheel out.
bool LBeamvista::HandleMouseWheel(uint32_t modifiers, int32_t rotation, UiPoint screenPoint)
{
    // The control leaves the wheel to the page around it.
    if (!CurrentDeliverablePolicy().zoomsWithWheel || !HasWindow())
        return false;
    // Subtracting the window's screen origin makes the point window-relative. For example, a
    // window at left 100, top 50 turns the screen point (320, 240) into (220, 190).
    const UiRect screen = CurrentUiEnvironment().ScreenRectOf(window_->Id());
    return gestures_.OnWheel(rotation, modifiers, {screenPoint.x - screen.left, screenPoint.y - screen.top});
}

bool LBeamvista::OnKeyDown(const UiKeyEvent& key)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OnKeyDown");
    return HandleKey(key);
}

void LBeamvista::OnMouseButton(uint32_t button, bool down, bool doubleClick, const UiMouseEvent& event)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OnMouseButton");
    // A double click is checked first, so it never also counts as a button down.
    if (doubleClick)
        gestures_.OnDoubleClick(button, event);
    else if (down)
        gestures_.OnButtonDown(button, event);
    else
        gestures_.OnButtonUp(button, event);
}

void LBeamvista::OnMouseMove(const UiMouseEvent& event)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OnMouseMove");
    gestures_.OnMove(event);
}

// The event's window point is made absolute here and made relative again in HandleMouseWheel. This
// lets both entry points share the policy check. For example, (220, 190) in a window at (100, 50)
// goes in as (320, 240).
bool LBeamvista::OnMouseWheel(int32_t rotation, const UiMouseEvent& event)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OnMouseWheel");
    if (!HasWindow())
        return false;
    const UiRect screen = CurrentUiEnvironment().ScreenRectOf(window_->Id());
    return HandleMouseWheel(event.modifiers, rotation, {event.at.x + screen.left, event.at.y + screen.top});
}

void LBeamvista::OnCaptureLost()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OnCaptureLost");
    gestures_.OnCaptureLost();
}

void LBeamvista::OnFocus(bool gained)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OnFocus");
    // A gain is reported only for a full-screen preview with a listener. focusNotified_ records
    // that report, so the matching loss can be reported once.
    if (gained) {
        if (fullScreen_ && focusListener_ != nullptr) {
            focusNotified_ = true;
            focusListener_->OnPreviewFocusGained(1);
        }
        return;
    }
    // On a loss, the cursor wakes first; NotifyFocusLost then reports only if a gain was reported.
    WakeCursor();
    NotifyFocusLost();
}

FrameHit LBeamvista::OnFrameHitTest(FrameHit standard)
{
    const bool captionless =
        HasWindow() && window_->Kind() != NativeWindowKind::Child && !window_->HasCaption();
    // On a window that is not a child and has no caption, a hit on the top edge is answered as the
    // caption; every other hit passes through unchanged.
    return standard == FrameHit::kTop && captionless ? FrameHit::kCaption : standard;
}

void LBeamvista::NotifyFocusLost()
{
    if (!focusNotified_)
        return;
    // The flag is cleared before the listener is called, so any later loss stays silent until the
    // next reported gain.
    focusNotified_ = false;
    if (focusListener_ != nullptr)
        focusListener_->OnPreviewFocusLost(1);
}

void LBeamvista::ToggleInfoLines(uint32_t modifiers)
{
    if ((modifiers & kUiAlt) != 0)
        showLaserFps_ = !showLaserFps_;
    if ((modifiers & kUiCtrl) != 0)
        showPcFps_ = !showPcFps_;
    if ((modifiers & kUiShift) != 0)
        showTimecode_ = !showTimecode_;
    // When any of Alt, Ctrl or Shift is held, the display is forced on; with none, the display
    // toggles. For example, Ctrl with showInfo_ false flips showPcFps_ and sets showInfo_ true.
    showInfo_ = (modifiers & (kUiAlt | kUiCtrl | kUiShift)) != 0 || !showInfo_;
    // DrawInfoLines draws nothing while sizeShownAt_ is 0, so this stamp is what lets the size
    // line appear.
    sizeShownAt_ = NowCs();
    Redraw();
}
