/*
 * Gives the controls their window-system services through a replaceable ControlEnvironment. The
 * default desktop one passes timers to the windows themselves and everything else to the current
 * UI environment, converting between its point and size types and the raster ones.
 * SetControlEnvironment puts another in place on the GUI thread and returns the one before, so
 * that the caller can put it back; CurrentControlEnvironment falls back to the desktop one while
 * none is set.
 */
#include "controls/control_environment.h"

#include "controls/control_window.h"
#include "platform/core/gui_thread.h"
#include "platform/ui/ui_environment.h"

#include <utility>

namespace {

// The desktop's key code of either Ctrl key.
constexpr int32_t kVirtualKeyControl = 0x11;

// The window system's services as the UI environment gives them; timers are the windows' own.
class DesktopControlEnvironment final : public ControlEnvironment
{
  public:
    bool SetTimer(ControlWindow& window, uint32_t id, uint32_t periodMs) override
    {
        return window.StartTimer(id, periodMs);
    }
    void KillTimer(ControlWindow& window, uint32_t id) override { window.StopTimer(id); }
    void ShowCursor(bool show) override { CurrentUiEnvironment().ShowCursor(show); }
    bool GetCursorPos(RasterPoint& position) override
    {
        UiPoint point;
        // On failure `position` is left as it was.
        if (!CurrentUiEnvironment().GetCursorPos(point))
            return false;
        position = {point.x, point.y};
        return true;
    }
    void SetCursorPos(const RasterPoint& position) override
    {
        CurrentUiEnvironment().SetCursorPos({position.x, position.y});
    }
    bool IsCtrlDown() override { return CurrentUiEnvironment().IsKeyDown(kVirtualKeyControl); }
    uint32_t DoubleClickTimeMs() override
    {
        return static_cast<uint32_t>(CurrentUiEnvironment().DoubleClickTimeMs());
    }
    RasterPoint DoubleClickDistance() override
    {
        const UiSize size = CurrentUiEnvironment().DoubleClickSize();
        return {size.width, size.height};
    }
};

// A static default, so CurrentControlEnvironment never returns null.
DesktopControlEnvironment g_desktop;
ControlEnvironment* g_current = nullptr;

} // namespace

ControlEnvironment& CurrentControlEnvironment()
{
    return g_current ? *g_current : g_desktop;
}

ControlEnvironment* SetControlEnvironment(ControlEnvironment* environment)
{
    ZYL_GUI_THREAD_ONLY("SetControlEnvironment");
    // Returns the previous override, null when the desktop one was in use; passing null goes back
    // to the desktop one.
    return std::exchange(g_current, environment);
}
