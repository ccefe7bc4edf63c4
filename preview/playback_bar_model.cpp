/*
 * Turns the preview's reports into bar updates, and the user's actions into calls on the playback
 * callback. SetPosition and UpdateButtons remember what they last saw and return nothing when the
 * bar need not change. OnSliderMoved clears that memory so the next report moves the thumb. Back
 * and Forward step at the press, and OnTimer repeats them through RepeatIfHeld once they have been
 * held kRepeatDelayMs. OnClicked skips the step a held press already made, and OnReleased ends the
 * hold. No call reaches the callback while none is set.
 */
#include "preview/playback_bar_model.h"

#include <algorithm>

namespace {

// The play states UpdateButtons handles; any other value returns no enables but is still
// remembered as the last state.
constexpr int32_t kStateNoShow = 1;
constexpr int32_t kStateStopped = 2;
constexpr int32_t kStatePlaying = 3;
constexpr int32_t kStatePaused = 4;
// Values no report gives: the next report always moves the thumb.
constexpr float kNoPosition = -1;
// SetPosition's clamp yields only 0..1024, so this never equals a computed value.
constexpr int32_t kNoSliderValue = -2;

// The enumerators run 0..5 in declaration order, matching the slots of PlaybackBarEnables::buttons
// and holds_.
int32_t Index(PlaybackBarButton button)
{
    return static_cast<int32_t>(button);
}

} // namespace

// Two filters: a repeated fraction returns nothing, and so does a new fraction that rounds to the
// value already shown. For example, 1.5 gives 1536.5, which is clamped to 1024; if the thumb is
// already at 1024 the result is nullopt, though 1.5 is remembered.
std::optional<int32_t> PlaybackBarModel::SetPosition(float fraction)
{
    if (fraction == lastPosition_)
        return std::nullopt;
    lastPosition_ = fraction;
    // Adding 0.5 and truncating rounds to the nearest value, and clamping before the cast keeps
    // negatives at 0. For example, 0.5 gives 512.5 and so 512; -0.25 gives -255.5 and so 0; 0.9999
    // gives 1024.39 and so 1024.
    const auto value = static_cast<int32_t>(
        std::clamp(fraction * kPlaybackSliderRange + 0.5f, 0.0f, static_cast<float>(kPlaybackSliderRange)));
    if (value == lastSliderValue_)
        return std::nullopt;
    lastSliderValue_ = value;
    return value;
}

std::optional<PlaybackBarEnables> PlaybackBarModel::UpdateButtons(int32_t state, bool moreThanOneShow,
                                                                  bool opened, bool force)
{
    // Force skips only this repeat check; the new arguments are stored either way, even for an
    // unknown state.
    if (state == lastState_ && moreThanOneShow == lastMoreThanOneShow_ && opened == lastOpened_ && !force)
        return std::nullopt;
    lastState_ = state;
    lastMoreThanOneShow_ = moreThanOneShow;
    lastOpened_ = opened;
    PlaybackBarEnables enables;
    auto set = [&enables](PlaybackBarButton button, bool on) { enables.buttons[Index(button)] = on; };
    switch (state) {
    case kStateNoShow:
    case kStateStopped:
        // With no show, or stopped, the thumb goes home to 0; the result is dropped here, so
        // callers read it through SliderValue.
        SetPosition(0);
        set(PlaybackBarButton::kPlay, state != kStateNoShow);
        return enables;
    case kStatePlaying:
    // The enables start all false; Play is on only when paused, Back, Forward and the slider need
    // an opened show, and Prev and Next need more than one show.
    case kStatePaused:
        set(PlaybackBarButton::kPlay, state != kStatePlaying);
        set(PlaybackBarButton::kStop, true);
        set(PlaybackBarButton::kBack, opened);
        set(PlaybackBarButton::kForward, opened);
        set(PlaybackBarButton::kPrev, moreThanOneShow);
        set(PlaybackBarButton::kNext, moreThanOneShow);
        enables.slider = opened;
        return enables;
    default:
        return std::nullopt;
    }
}

void PlaybackBarModel::OnSliderMoved(int32_t p)
{
    if (!playback_)
        return;
    // Both memories hold impossible values now, so even a report equal to the last one returns a
    // slider value.
    lastPosition_ = kNoPosition;
    lastSliderValue_ = kNoSliderValue;
    // For example, p = 256 seeks to 0.25.
    playback_->SeekFraction(static_cast<float>(p) / kPlaybackSliderRange);
}

bool PlaybackBarModel::Repeats(PlaybackBarButton button)
{
    return button == PlaybackBarButton::kBack || button == PlaybackBarButton::kForward;
}

void PlaybackBarModel::Step(PlaybackBarButton button)
{
    if (!playback_)
        return;
    switch (button) {
    case PlaybackBarButton::kPlay:
        playback_->Play();
        break;
    case PlaybackBarButton::kStop:
        playback_->Stop();
        break;
    case PlaybackBarButton::kBack:
        playback_->Backward();
        break;
    case PlaybackBarButton::kForward:
        playback_->Forward();
        break;
    case PlaybackBarButton::kPrev:
        playback_->PreviousFile();
        break;
    case PlaybackBarButton::kNext:
        playback_->NextFile();
        break;
    }
}

void PlaybackBarModel::OnPressed(PlaybackBarButton button, int64_t nowMs)
{
    // Only Back and Forward record a hold; other buttons act at their click.
    if (!Repeats(button))
        return;
    holds_[Index(button)] = {true, nowMs};
    Step(button);
}

void PlaybackBarModel::OnClicked(PlaybackBarButton button)
{
    // A keyboard click has no recorded press, so it steps.
    if (Repeats(button) && holds_[Index(button)].pressed)
        return;
    Step(button);
}

void PlaybackBarModel::OnReleased(PlaybackBarButton button)
{
    // Cleared for any button; for the non-repeating ones it was never set.
    holds_[Index(button)].pressed = false;
}

void PlaybackBarModel::RepeatIfHeld(PlaybackBarButton button, int64_t nowMs, bool shownPressed)
{
    const Hold& hold = holds_[Index(button)];
    // A repeat needs the hold, the window drawing the button pressed, and 150 ms since the press.
    // For example, with a press at 0 and ticks at 0, 100 … 900, the ticks from 200 on step, 8 in
    // all.
    if (hold.pressed && shownPressed && nowMs - hold.pressedAt >= kRepeatDelayMs)
        Step(button);
}

void PlaybackBarModel::OnTimer(int64_t nowMs, bool backShownPressed, bool forwardShownPressed)
{
    RepeatIfHeld(PlaybackBarButton::kBack, nowMs, backShownPressed);
    RepeatIfHeld(PlaybackBarButton::kForward, nowMs, forwardShownPressed);
}
