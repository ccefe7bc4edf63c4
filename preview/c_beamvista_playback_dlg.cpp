/*
 * Connects a playback bar window, made by the current factory, to a model that holds the bar's
 * state. The window's button, slider and timer callbacks feed the model. State changes from the
 * preview also go to the model, which returns enables or a slider value only when there is
 * something to show; these are then pushed to the window. window_ becomes null when the window is
 * destroyed, so every call to the window checks it first.
 */
#include "preview/c_beamvista_playback_dlg.h"

#include "foundation/tasks/sys_clock.h"

#include <utility>

namespace {

constexpr int64_t kMicrosecondsPerMillisecond = 1000;

} // namespace

CBeamvistaPlaybackDlg::~CBeamvistaPlaybackDlg()
{
    // The pointer is taken out of window_ before Dispose, so the member never refers to a window
    // that is being disposed.
    if (PlaybackBarWindow* window = std::exchange(window_, nullptr))
        window->Dispose();
}

std::shared_ptr<CBeamvistaPlaybackDlg> CBeamvistaPlaybackDlg::Create(UiWindowId parent)
{
    PlaybackBarFactory* factory = CurrentPlaybackBarFactory();
    if (!factory)
        return nullptr;
    // Made shared before the window exists, because the factory receives the bar's raw pointer as
    // its callback target.
    auto bar = std::make_shared<CBeamvistaPlaybackDlg>();
    bar->window_ = factory->Create(parent, bar->model_.SliderValue(), bar.get());
    // When the window cannot be created, the half-built bar is dropped and the caller gets null,
    // as it does without a factory.
    if (!bar->window_)
        return nullptr;
    return bar;
}

int64_t CBeamvistaPlaybackDlg::NowMs()
{
    // For example, 2,500,000 µs becomes 2500 ms.
    return GetSysTimeUs() / kMicrosecondsPerMillisecond;
}

void CBeamvistaPlaybackDlg::ShowOnTop()
{
    if (window_)
        window_->ShowOnTop();
}

void CBeamvistaPlaybackDlg::SetFileName(const char* title)
{
    if (window_)
        window_->SetCaption(title);
}

void CBeamvistaPlaybackDlg::SetPlayState(int32_t state, bool moreThanOneShow, bool opened)
{
    UpdateButtons(state, moreThanOneShow, opened, false);
}

void CBeamvistaPlaybackDlg::UpdateButtons(int32_t state, bool moreThanOneShow, bool opened, bool force)
{
    // The slider value is read before the model changes it, so the window is sent a new value only
    // when it actually moved.
    const int32_t slider = model_.SliderValue();
    const std::optional<PlaybackBarEnables> enables =
        model_.UpdateButtons(state, moreThanOneShow, opened, force);
    if (!window_ || !enables)
        return;
    window_->SetEnables(*enables);
    // States without a show put the thumb at the start.
    if (model_.SliderValue() != slider)
        window_->SetSliderValue(model_.SliderValue());
}

void CBeamvistaPlaybackDlg::SetPosition(float progress, float)
{
    // The second argument is ignored. The model returns a value only when the slider is to move.
    const std::optional<int32_t> value = model_.SetPosition(progress);
    if (window_ && value)
        window_->SetSliderValue(*value);
}

void CBeamvistaPlaybackDlg::OnBarButtonPressed(PlaybackBarButton button)
{
    model_.OnPressed(button, NowMs());
}

void CBeamvistaPlaybackDlg::OnBarButtonClicked(PlaybackBarButton button)
{
    model_.OnClicked(button);
}

void CBeamvistaPlaybackDlg::OnBarButtonReleased(PlaybackBarButton button)
{
    model_.OnReleased(button);
}

void CBeamvistaPlaybackDlg::OnBarSliderMoved(int32_t position)
{
    model_.OnSliderMoved(position);
}

void CBeamvistaPlaybackDlg::OnBarTimer()
{
    // The model is told which of the back and forward buttons the window currently shows pressed,
    // along with the time.
    if (window_)
        model_.OnTimer(NowMs(), window_->IsShownPressed(PlaybackBarButton::kBack),
                       window_->IsShownPressed(PlaybackBarButton::kForward));
}

void CBeamvistaPlaybackDlg::OnBarWindowDestroyed()
{
    window_ = nullptr;
}
