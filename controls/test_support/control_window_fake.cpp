/*
 * Implements the display-less control window and the factory that owns it. The factory holds every
 * window in a vector of unique pointers, and each window keeps a raw pointer to its parent and
 * adds itself to the parent's child list. Focus and capture are single pointers on the factory,
 * shared by all of its windows. Destruction runs bottom-up: a window first destroys its children
 * through the toolkit path, which tells each child's sink. It then drops focus and capture if it
 * held them, unhooks itself from its parent and has the factory erase it, so nothing may touch it
 * after Destroy returns.
 */
#include "controls/test_support/control_window_fake.h"

#include "controls/control_painter.h"
#include "platform/core/dialog_units.h"

#include <algorithm>
#include <utility>

FakeControlWindow::FakeControlWindow(FakeControlWindowFactory& factory, FakeControlWindow* parent,
                                     const ControlWindowSpec& spec)
    : factory_(factory), parent_(parent), kind_(spec.kind), rect_(spec.rect), text_(spec.text),
      shown_(spec.visible), resourceId_(spec.resourceId)
{
    // A toolbar ignores the requested rectangle and gets a fixed one at the origin: zero width and
    // 22 high.
    if (kind_ == ControlWindowKind::kToolbar)
        rect_ = {0, 0, 0, 22};
    // The parent's list keeps creation order; DestroyChildren, ScrollChildren and Forget walk it.
    if (parent_)
        parent_->children_.push_back(this);
}

FakeControlWindow::~FakeControlWindow() = default;

void FakeControlWindow::Destroy()
{
    // Children go first, while this window is still alive, so each child's call to this window's
    // Forget finds it.
    DestroyChildren();
    // Focus and capture are cleared without any sink being told, so the window going away hears
    // nothing of losing them.
    if (factory_.focus == this)
        factory_.focus = nullptr;
    if (factory_.capture == this)
        factory_.capture = nullptr;
    if (parent_)
        parent_->Forget(this);
    // Erase frees this object, so no member may be touched after this line.
    factory_.Erase(this);
}

void FakeControlWindow::DestroyByToolkit()
{
    // The sink is taken out before it is told, so events this window raises from now on, including
    // any during OnWindowDestroyed, find no sink.
    ControlWindowSink* sink = std::exchange(sink_, nullptr);
    if (sink)
        sink->OnWindowDestroyed();
    Destroy();
}

void FakeControlWindow::DestroyChildren()
{
    // Each pass destroys the last child, and that child's Forget call removes it from children_,
    // so the loop ends; children go in reverse creation order.
    while (!children_.empty())
        children_.back()->DestroyByToolkit();
}

void FakeControlWindow::Forget(FakeControlWindow* child)
{
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    // A sibling placed after the departing child in tab order falls back to null (creation order)
    // instead of keeping a dangling pointer.
    for (FakeControlWindow* other : children_)
        if (other->tabAfter_ == child)
            other->tabAfter_ = nullptr;
}

RasterRect FakeControlWindow::ClientRect() const
{
    // Only a panel stack reports a scroll bar width (17), and the client width never drops below
    // 0: a 10-wide panel stack gives 0, not -7.
    const int32_t scrollBar = ScrollBarWidth();
    return {0, 0, std::max(rect_.right - rect_.left - scrollBar, 0), rect_.bottom - rect_.top};
}

RasterPoint FakeControlWindow::ClientToScreen(int32_t x, int32_t y) const
{
    // Rectangles are relative to the parent, so the point is offset by this window's left and top
    // and then by every ancestor's; a top-level window's rectangle is already on the screen.
    RasterPoint point{x + rect_.left, y + rect_.top};
    for (const FakeControlWindow* up = parent_; up; up = up->parent_) {
        point.x += up->rect_.left;
        point.y += up->rect_.top;
    }
    return point;
}

void FakeControlWindow::Move(const RasterRect& rect, bool repaint)
{
    // Only a change of width or height counts: a pure move may invalidate on request but never
    // calls OnSize.
    const bool resized = rect.right - rect.left != rect_.right - rect_.left ||
                         rect.bottom - rect.top != rect_.bottom - rect_.top;
    rect_ = rect;
    if (repaint)
        Invalidate();
    if (resized && sink_)
        sink_->OnSize();
}

void FakeControlWindow::Show(bool show)
{
    // Asking for the current state sends no OnShow.
    if (show == shown_)
        return;
    shown_ = show;
    if (sink_)
        sink_->OnShow(show);
}

void FakeControlWindow::SetFocus()
{
    FakeControlWindow* previous = factory_.focus;
    if (previous == this)
        return;
    // Focus moves before the old holder hears OnKillFocus, so that holder already answers HasFocus
    // false.
    factory_.focus = this;
    if (previous && previous->sink_)
        previous->sink_->OnKillFocus();
    // The kill-focus handler may have moved the focus elsewhere; in that case this window is not
    // told that it gained it.
    if (factory_.focus == this && sink_)
        sink_->OnSetFocus();
}

bool FakeControlWindow::HasFocus() const
{
    return factory_.focus == this;
}

void FakeControlWindow::CaptureMouse()
{
    FakeControlWindow* previous = factory_.capture;
    if (previous == this)
        return;
    // Unlike focus, the new holder gets no notification; only the window losing the capture hears
    // OnCaptureLost.
    factory_.capture = this;
    if (previous && previous->sink_)
        previous->sink_->OnCaptureLost();
}

void FakeControlWindow::ReleaseMouse()
{
    // A release is ignored unless this window holds the capture, and no sink hears of it.
    if (factory_.capture == this)
        factory_.capture = nullptr;
}

bool FakeControlWindow::HasCapture() const
{
    return factory_.capture == this;
}

void FakeControlWindow::MoveAfterInTabOrder(ControlWindow& previous)
{
    // The other window must come from a fake factory, as every window Create makes does.
    tabAfter_ = static_cast<FakeControlWindow*>(&previous);
}

void FakeControlWindow::SetColours(bool custom, RgbColour text, RgbColour background)
{
    customColours = custom;
    textColour = text;
    backColour = background;
}

void FakeControlWindow::ScrollChildren(int32_t dy)
{
    for (FakeControlWindow* child : children_) {
        // Only direct children move, and no sink hears of it; grandchildren keep rectangles
        // relative to their own parents.
        child->rect_.top += dy;
        child->rect_.bottom += dy;
    }
}

void FakeControlWindow::SetScrollBar(int32_t maximum, int32_t page, int32_t position)
{
    scrollMaximum = maximum;
    scrollPage = page;
    scrollPosition = position;
    // maximum is the last position, so the range holds maximum + 1 positions: maximum 99 with page
    // 100 gives 100 > 100, which is false, so the bar is disabled.
    scrollBarEnabled = maximum + 1 > page;
}

void FakeControlWindow::SetSizeLimits(int32_t clientWidth, int32_t minHeight)
{
    limitClientWidth = clientWidth;
    limitMinHeight = minHeight;
    // The width is forced to clientWidth and the height is raised to minHeight when shorter, never
    // lowered; this counts one invalidation, and OnSize fires only if the size changed.
    Move({rect_.left, rect_.top, rect_.left + clientWidth,
          rect_.top + std::max(rect_.bottom - rect_.top, minHeight)},
         true);
}

void FakeControlWindow::Type(const std::string& text)
{
    text_ = text;
    // SetText changes the text silently, while typing tells the sink exactly once.
    if (sink_)
        sink_->OnTextChanged();
}

std::unique_ptr<RasterBitmap> FakeControlWindow::Paint()
{
    const RasterRect client = ClientRect();
    // The bitmap is at least 1 by 1, so an empty client area still yields one; without a sink it
    // is returned unpainted.
    std::unique_ptr<RasterBitmap> bitmap =
        RasterBitmap::Create(std::max(client.right, 1), std::max(client.bottom, 1));
    if (bitmap && sink_) {
        ControlPainter painter(*bitmap, DialogFont());
        sink_->OnPaint(painter);
    }
    return bitmap;
}

FakeControlWindowFactory::FakeControlWindowFactory() : scope_(*this)
{
}

FakeControlWindowFactory::~FakeControlWindowFactory()
{
    // Top-level windows go as the toolkit's would at exit: children first, sinks told.
    while (!windows_.empty()) {
        // Each pass takes the last parentless window in the vector and destroys it with its
        // subtree; the loop stops if only parented windows remain.
        FakeControlWindow* top = nullptr;
        for (const auto& window : windows_)
            if (!window->parent_)
                top = window.get();
        if (!top)
            break;
        ControlWindowSink* sink = top->sink_;
        top->sink_ = nullptr;
        if (sink)
            sink->OnWindowDestroyed();
        top->Destroy();
    }
}

ControlWindow* FakeControlWindowFactory::Create(ControlWindow* parent, const ControlWindowSpec& spec,
                                                ControlWindowSink* sink)
{
    // FailKind countdown: with after = 2, two creations of that kind succeed and every later one
    // returns null; creations of other kinds neither fail nor count.
    if (failing_ && spec.kind == failKind_) {
        if (failAfter_ == 0)
            return nullptr;
        --failAfter_;
    }
    windows_.push_back(
        std::make_unique<FakeControlWindow>(*this, static_cast<FakeControlWindow*>(parent), spec));
    FakeControlWindow* window = windows_.back().get();
    // The sink is set only after construction, so constructing the window reports nothing to it.
    window->SetSink(sink);
    return window;
}

FakeControlWindow* FakeControlWindowFactory::CreateTopLevel(const RasterRect& rect)
{
    ControlWindowSpec spec;
    spec.kind = ControlWindowKind::kDialog;
    spec.rect = rect;
    // With no sink, the window raises no events, and its destruction at teardown tells nobody.
    return static_cast<FakeControlWindow*>(Create(nullptr, spec, nullptr));
}

void FakeControlWindowFactory::FailKind(ControlWindowKind kind, int32_t after)
{
    failing_ = true;
    failKind_ = kind;
    failAfter_ = after;
}

std::vector<FakeControlWindow*> FakeControlWindowFactory::WindowsOfKind(ControlWindowKind kind) const
{
    std::vector<FakeControlWindow*> found;
    // windows_ is in creation order, because Create appends and Erase keeps the relative order of
    // the rest.
    for (const auto& window : windows_)
        if (window->kind_ == kind)
            found.push_back(window.get());
    return found;
}

void FakeControlWindowFactory::Erase(FakeControlWindow* window)
{
    // Dropping the unique pointer deletes the window.
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(),
                                  [window](const std::unique_ptr<FakeControlWindow>& held) {
                                      return held.get() == window;
                                  }),
                   windows_.end());
}
