/*
 * Stands in for a toolkit window in tests. Each operation updates plain state and calls the sink
 * the way the interface contract describes. The window holds a back-pointer to the last
 * FakeGlSurface it made, so that either side can go first.
 */
#include "platform/ui/test_support/fake_native_window.h"

#include "foundation/errors/c_error.h"
#include "platform/ui/test_support/fake_ui_environment.h"

FakeNativeWindow::FakeNativeWindow(FakeUiEnvironment& environment, const NativeWindowSpec& spec,
                                   NativeWindowSink& sink)
    : environment_(environment), spec_(spec), sink_(sink), rect_(spec.rect), title_(spec.title),
      iconId_(spec.iconId), caption_(spec.kind == NativeWindowKind::Popup), frame_(caption_)
{
}

FakeNativeWindow::~FakeNativeWindow()
{
    if (exists_) {
        shown_ = false;
        // Clearing shown_ first means the sink hears no OnShow, only OnDestroyed.
        Destroy();
    }
    // Untracking keeps a surface that outlives the window from writing into the freed surface_
    // field.
    if (surface_ != nullptr)
        surface_->Track(nullptr);
    environment_.Forget(this);
}

void FakeNativeWindow::Destroy()
{
    // Repeated calls, including DestroyByParent after Destroy, notify the sink only once.
    if (!exists_)
        return;
    shown_ = false;
    exists_ = false;
    sink_.OnDestroyed();
}

void FakeNativeWindow::Show(bool show)
{
    // The sink hears only of changes.
    if (!exists_ || shown_ == show)
        return;
    shown_ = show;
    sink_.OnShow(show);
}

void FakeNativeWindow::Raise()
{
    if (!exists_)
        return;
    ++raises;
    Show(true);
}

UiRect FakeNativeWindow::ClientRect() const
{
    return exists_ ? UiRect{0, 0, rect_.Width(), rect_.Height()} : UiRect{};
}

void FakeNativeWindow::SetRectInParent(const UiRect& rect)
{
    if (!exists_)
        return;
    const bool resized = rect.Size() != rect_.Size();
    rect_ = rect;
    if (resized)
        sink_.OnSize(rect.Width(), rect.Height());
    // OnMove is sent on every call, even when the rectangle is unchanged; OnSize is sent only when
    // the size differs.
    sink_.OnMove();
}

void FakeNativeWindow::UserResize(UiRect rect)
{
    SetRectInParent(rect);
}

void FakeNativeWindow::SetDecorations(bool caption, bool frame)
{
    caption_ = caption;
    frame_ = frame;
}

bool FakeNativeWindow::PaintNow()
{
    if (!IsOnScreen())
        return false;
    ++paints;
    sink_.OnPaint();
    return true;
}

std::unique_ptr<GlSurface> FakeNativeWindow::CreateGlSurface(CError& error)
{
    // Failure has three sources: a destroyed window, the window's own flag, or the environment's
    // refuseGl predicate applied to the spec.
    if (!exists_ || failGlSurface || (environment_.refuseGl && environment_.refuseGl(spec_))) {
        error.SetError("The fake window refuses a GL surface.", 0);
        return nullptr;
    }
    if (environment_.surfaceMaker)
        return environment_.surfaceMaker(*this);
    auto surface = std::make_unique<FakeGlSurface>(rect_.Size());
    // The previous surface is untracked so that its later destruction cannot null the new pointer.
    if (surface_ != nullptr)
        surface_->Track(nullptr);
    surface_ = surface.get();
    surface_->Track(&surface_);
    return surface;
}
