#include "platform/ui/ui_environment.h"

#include "foundation/errors/c_error.h"
#include "platform/core/gui_thread.h"

#include <algorithm>
#include <atomic>
#include <climits>

namespace {

constexpr UiRect kHeadlessScreen{0, 0, 1024, 768};

// No display: no windows can be made, timers never fire, dialogs are cancelled.
class HeadlessUiEnvironment final : public UiEnvironment
{
  public:
    std::unique_ptr<NativeWindow> CreateNativeWindow(const NativeWindowSpec&, NativeWindowSink&,
                                                     CError& error) override
    {
        error.SetError("No display: windows cannot be created.", 0);
        return nullptr;
    }
    UiRect ClientRectOf(UiWindowId) override { return {}; }
    UiRect ScreenRectOf(UiWindowId) override { return {}; }
    UiWindowId TopLevelOf(UiWindowId window) override { return window; }
    UiSize WindowSizeOf(UiWindowId) override { return {}; }
    bool ResizeWindow(UiWindowId, UiSize) override { return false; }
    bool IsTopMost(UiWindowId) override { return false; }
    bool SetTopMost(UiWindowId, bool) override { return false; }
    // Nothing is armed, so a headless timer never ticks; the given id comes back as if the timer
    // were set, and KillTimer reports success.
    uint32_t SetTimer(UiTimerTarget&, uint32_t id, int32_t) override { return id; }
    bool KillTimer(UiTimerTarget&, uint32_t) override { return true; }
    // The count starts at 0, so one hide gives -1 (hidden) and a later show gives 0 (visible)
    // again.
    int32_t ShowCursor(bool show) override { return cursorCount_ += show ? 1 : -1; }
    bool GetCursorPos(UiPoint&) override { return false; }
    bool SetCursorPos(UiPoint) override { return false; }
    void SetCapture(UiWindowId) override {}
    void ReleaseCapture() override {}
    UiWindowId Capture() override { return {}; }
    bool IsKeyDown(int32_t) override { return false; }
    int32_t DoubleClickTimeMs() override { return kDoubleClickMs; }
    UiSize DoubleClickSize() override { return {4, 4}; }
    UiWindowId FocusWindow() override { return {}; }
    void SetFocus(UiWindowId) override {}
    UiWindowId WindowAt(UiPoint) override { return {}; }
    // One primary monitor whose work area is the whole screen, as there are no panels.
    std::vector<UiMonitor> Monitors() override { return {{kHeadlessScreen, kHeadlessScreen, true}}; }
    bool ChangeDisplayMode(int32_t, UiSize, CError& error) override
    {
        error.SetError("No display: display modes cannot be changed.", 0);
        return false;
    }
    bool RestoreDisplayMode(int32_t) override { return true; }
    bool RunFileDialog(const UiFileDialogRequest&, UiFileDialogResult&) override { return false; }
    int32_t TrackPopupMenu(const UiMenu&, UiPoint, UiWindowId) override { return 0; }
    void PostAfterCurrentEvent(std::function<void()>) override {}

  private:
    static constexpr int32_t kDoubleClickMs = 500;
    int32_t cursorCount_ = 0;
};

constinit std::atomic<UiEnvironment*> replacement{nullptr};

// A width or height of zero or less means the rectangles only touch or are apart; e.g.
// (0,0,100,100) and (50,50,150,150) give 50 x 50 = 2500.
int64_t OverlapArea(const UiRect& a, const UiRect& b)
{
    const int64_t w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int64_t h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

int64_t DistanceSquared(const UiRect& monitor, const UiRect& rect)
{
    // The gap along one axis is 0 when the ranges meet, else the distance between the nearer
    // edges; e.g. monitor 0..1024 and rect 1100..1200 give 1100 - 1024 = 76.
    const auto axis = [](int64_t lo, int64_t hi, int64_t from, int64_t to) -> int64_t {
        if (to <= lo)
            return lo - to;
        return from >= hi ? from - hi : 0;
    };
    const int64_t dx = axis(monitor.left, monitor.right, rect.left, rect.right);
    const int64_t dy = axis(monitor.top, monitor.bottom, rect.top, rect.bottom);
    return dx * dx + dy * dy;
}

} // namespace

int32_t MonitorNearest(const std::vector<UiMonitor>& monitors, const UiRect& rect)
{
    int32_t best = 0;
    // Starting at -1 lets the first monitor win even with no overlap; an empty list leaves best at
    // 0.
    int64_t bestArea = -1;
    int64_t bestDistance = INT64_MAX;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const int64_t area = OverlapArea(monitors[i].rect, rect);
        const int64_t distance = DistanceSquared(monitors[i].rect, rect);
        // Distance only breaks ties between monitors that both miss the rectangle; with equal
        // overlap the earlier index stays.
        if (area > bestArea || (area == 0 && bestArea == 0 && distance < bestDistance)) {
            best = static_cast<int32_t>(i);
            bestArea = area;
            bestDistance = distance;
        }
    }
    return best;
}

UiEnvironment& CurrentUiEnvironment()
{
    // Created on first use and never deleted, so the returned reference stays valid for the rest
    // of the process.
    static HeadlessUiEnvironment* headless = new HeadlessUiEnvironment;
    // This acquire pairs with the acq_rel exchange in SetUiEnvironment, so a reader sees the
    // installed environment fully built.
    UiEnvironment* environment = replacement.load(std::memory_order_acquire);
    return environment != nullptr ? *environment : *headless;
}

UiEnvironment* SetUiEnvironment(UiEnvironment* environment)
{
    ZYL_GUI_THREAD_ONLY("SetUiEnvironment");
    return replacement.exchange(environment, std::memory_order_acq_rel);
}
