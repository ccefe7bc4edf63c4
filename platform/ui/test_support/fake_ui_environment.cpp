#include "platform/ui/test_support/fake_ui_environment.h"

#include "foundation/errors/c_error.h"

#include <algorithm>

namespace {

constexpr UiRect kFakeScreen{0, 0, 1280, 1024};
// The work area is the screen less 30 pixels at the bottom.
constexpr UiRect kFakeWorkArea{0, 0, 1280, 994};

} // namespace

FakeUiEnvironment::FakeUiEnvironment()
    : monitors{{kFakeScreen, kFakeWorkArea, true}},
      displayModes{{1280, 1024}, {1024, 768}, {800, 600}, {640, 480}}, previous_(SetUiEnvironment(this))
{
}

FakeUiEnvironment::~FakeUiEnvironment()
{
    SetUiEnvironment(previous_);
}

UiWindowId FakeUiEnvironment::AddWindow(UiRect clientRect, UiWindowId topLevel, UiSize chrome)
{
    otherStorage_.push_back({clientRect, topLevel, chrome});
    // A deque keeps element addresses stable across push_back, so each registered window gets a
    // distinct id from its address.
    const UiWindowId id(&otherStorage_.back());
    others_[id] = otherStorage_.back();
    return id;
}

std::vector<FakeNativeWindow*> FakeUiEnvironment::LiveWindows() const
{
    // windows_ still holds windows that were destroyed but whose objects live, so they are
    // filtered out here; LastWindow may return such a window.
    std::vector<FakeNativeWindow*> live;
    std::copy_if(windows_.begin(), windows_.end(), std::back_inserter(live),
                 [](const FakeNativeWindow* w) { return w->Exists(); });
    return live;
}

FakeNativeWindow* FakeUiEnvironment::LastWindow() const
{
    return windows_.empty() ? nullptr : windows_.back();
}

void FakeUiEnvironment::Forget(FakeNativeWindow* window)
{
    std::erase(windows_, window);
}

std::unique_ptr<NativeWindow> FakeUiEnvironment::CreateNativeWindow(const NativeWindowSpec& spec,
                                                                    NativeWindowSink& sink, CError& error)
{
    // The failure is one-shot, and windowsCreated counts only windows actually made.
    if (failNextWindow) {
        failNextWindow = false;
        error.SetError("The fake environment refuses the window.", 0);
        return nullptr;
    }
    auto window = std::make_unique<FakeNativeWindow>(*this, spec, sink);
    windows_.push_back(window.get());
    ++windowsCreated;
    return window;
}

UiRect FakeUiEnvironment::ClientRectOf(UiWindowId window)
{
    if (const auto it = others_.find(window); it != others_.end())
        return it->second.clientRect;
    for (FakeNativeWindow* native : windows_) {
        if (native->Id() == window)
            return native->ClientRect();
    }
    // An unknown id gives an empty rectangle.
    return {};
}

// Fake windows sit with their client area at the screen's origin unless they are top-level.
UiRect FakeUiEnvironment::ScreenRectOf(UiWindowId window)
{
    for (FakeNativeWindow* native : windows_) {
        if (native->Id() == window)
            return native->RectInParent();
    }
    return ClientRectOf(window);
}

UiWindowId FakeUiEnvironment::TopLevelOf(UiWindowId window)
{
    if (const auto it = others_.find(window); it != others_.end())
        return it->second.topLevel ? it->second.topLevel : window;
    for (FakeNativeWindow* native : windows_) {
        if (native->Id() == window)
            return native->Kind() == NativeWindowKind::Child ? TopLevelOf(native->Parent()) : window;
    }
    return {};
}

UiSize FakeUiEnvironment::WindowSizeOf(UiWindowId window)
{
    if (const auto it = others_.find(window); it != others_.end()) {
        const OtherWindow& other = it->second;
        // Example: an 800x600 client with chrome 16x60 is 816x660.
        return {other.clientRect.Width() + other.chrome.width,
                other.clientRect.Height() + other.chrome.height};
    }
    for (FakeNativeWindow* native : windows_) {
        if (native->Id() == window)
            return native->RectInParent().Size();
    }
    return {};
}

bool FakeUiEnvironment::ResizeWindow(UiWindowId window, UiSize size)
{
    if (const auto it = others_.find(window); it != others_.end()) {
        OtherWindow& other = it->second;
        // The requested outer size has the chrome taken off and the top-left corner is kept, so
        // WindowSizeOf afterwards returns the size asked for.
        other.clientRect =
            UiRect::FromSize(other.clientRect.left, other.clientRect.top, size.width - other.chrome.width,
                             size.height - other.chrome.height);
        return true;
    }
    for (FakeNativeWindow* native : windows_) {
        if (native->Id() == window && native->Exists()) {
            const UiRect r = native->RectInParent();
            // Going through SetRectInParent makes the sink hear OnSize and OnMove, as a real
            // resize would.
            native->SetRectInParent(UiRect::FromSize(r.left, r.top, size.width, size.height));
            return true;
        }
    }
    return false;
}

bool FakeUiEnvironment::IsTopMost(UiWindowId window)
{
    return topMost.contains(window);
}

bool FakeUiEnvironment::SetTopMost(UiWindowId window, bool on)
{
    // A null id is refused.
    if (!window)
        return false;
    if (on)
        topMost.insert(window);
    else
        topMost.erase(window);
    return true;
}

uint32_t FakeUiEnvironment::SetTimer(UiTimerTarget& target, uint32_t id, int32_t periodMs)
{
    // Setting the same target and id again replaces the period; the id itself is the handle
    // returned.
    timers_[{&target, id}] = periodMs;
    return id;
}

bool FakeUiEnvironment::KillTimer(UiTimerTarget& target, uint32_t id)
{
    return timers_.erase({&target, id}) > 0;
}

bool FakeUiEnvironment::TimerRunning(const UiTimerTarget& target, uint32_t id) const
{
    return timers_.contains({&target, id});
}

bool FakeUiEnvironment::FireTimer(UiTimerTarget& target, uint32_t id)
{
    if (!TimerRunning(target, id))
        return false;
    // Firing does not stop the timer; it stays until KillTimer.
    target.OnTimer(id);
    return true;
}

bool FakeUiEnvironment::GetCursorPos(UiPoint& screenPoint)
{
    // Clearing cursorReadable makes the position query fail.
    if (!cursorReadable)
        return false;
    screenPoint = cursor;
    return true;
}

bool FakeUiEnvironment::SetCursorPos(UiPoint screenPoint)
{
    cursor = screenPoint;
    return true;
}

bool FakeUiEnvironment::ChangeDisplayMode(int32_t monitor, UiSize size, CError& error)
{
    // Only sizes listed in displayModes succeed; the monitor index is not checked.
    if (std::find(displayModes.begin(), displayModes.end(), size) == displayModes.end()) {
        error.SetError("The fake monitor offers no such mode.", 0);
        return false;
    }
    modeChanges.push_back({monitor, size});
    return true;
}

bool FakeUiEnvironment::RestoreDisplayMode(int32_t)
{
    // Restoring only counts calls.
    ++modeRestores;
    return true;
}

bool FakeUiEnvironment::RunFileDialog(const UiFileDialogRequest& request, UiFileDialogResult& result)
{
    fileDialogs.push_back(request);
    // The hook runs before the answer is taken, so it can queue answers or post work.
    if (whileFileDialogRuns)
        whileFileDialogRuns();
    if (fileDialogAnswers.empty())
        return false;
    const std::optional<UiFileDialogResult> answer = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    // An empty queue or an empty entry both mean the user cancelled.
    if (!answer)
        return false;
    result = *answer;
    return true;
}

int32_t FakeUiEnvironment::TrackPopupMenu(const UiMenu& menu, UiPoint, UiWindowId)
{
    menusShown.push_back(menu);
    // With no answer queued, the menu reports 0.
    if (menuAnswers.empty())
        return 0;
    const int32_t answer = menuAnswers.front();
    menuAnswers.pop_front();
    return answer;
}

int FakeUiEnvironment::RunPosted()
{
    int count = 0;
    while (!posted.empty()) {
        // The task is moved out and popped before it runs, so any work it posts is appended and
        // run within the same call.
        std::function<void()> task = std::move(posted.front());
        posted.pop_front();
        task();
        ++count;
    }
    return count;
}
