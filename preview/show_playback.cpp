/*
 * Keeps a list of show entries and plays the current one, which comes from a file path or from
 * memory bytes that may still be arriving. Opening runs OpenEntry, then OpenCurrent, then
 * StartShow; when an open fails, DropFailedEntry removes that entry and the loop tries its
 * neighbour. Once per paint, StepPlayback advances the play clock, holds at the loaded end of a
 * show still arriving, updates progress and lets CheckShowBounds move to the previous or next
 * entry past a show's ends. Play controls and seeks set the clock and hand the same time to the
 * pump, so picture and sound start from one point. While playing without a hold, the clock is
 * replaced by the pump's audio clock.
 */
#include "preview/show_playback.h"

#include "foundation/files/fs_display_name.h"
#include "foundation/strings/saturating_int.h"
#include "platform/core/gui_thread.h"
#include "preview/collect_paths.h"
#include "preview/l_beamvista_status_callback.h"
#include "preview/playback_time.h"

#include <algorithm>
#include <cmath>

namespace {

// The name given to an entry whose name comes out empty, such as a memory show added without a
// path.
constexpr const char* kNoName = "<zyl>";
// Goes between the display name and the error message in the failure report.
constexpr const char* kFailureSeparator = "\n\n";
// Opened backwards, a show starts this long before its end.
constexpr int64_t kBackwardsStartUs = 1000000;
// How far past a show's end the list moves on: with a sound clock, without, with several shows.
constexpr int64_t kBoundsMarginSoundUs = 100000;
constexpr int64_t kBoundsMarginUs = 10000;
constexpr int64_t kBoundsMarginListUs = 1000000;
// Navigate: End goes this far before the end (at most a quarter of the show); the steps.
constexpr int64_t kEndLeadUs = 5000000;
constexpr int64_t kStepUs = 500000;
constexpr int64_t kFastStepUs = 2000000;
constexpr int64_t kFrameStepUs = 10000;

} // namespace

// Only the pump gets the opener, decoders and feeder factory; nothing opens until a show is added.
LShowPlayback::LShowPlayback(LShowPlaybackHost& host, SoundDeviceOpener opener,
                             LAudioPump::DecoderFactory decoders, const FeederRunnerFactory& feeder)
    : host_(host), pump_(std::move(opener), std::move(decoders), feeder)
{
}

LShowPlayback::~LShowPlayback()
{
    // The pump stops before the stream closes, because its feeder decodes sound from that stream.
    pump_.Stop();
    stream_.Close();
}

bool LShowPlayback::IsShowOpen() const
{
    // The path is cleared only by CloseShow, and a memory show always gets at least kNoName, so
    // this is the stream's state for the current entry.
    return !currentPath_.IsEmpty() && stream_.IsOpen();
}

int64_t LShowPlayback::Position() const
{
    // Reads the ramp at the current tick without advancing it, so a running clock extrapolates and
    // a frozen one (rate 0) stays put.
    return playClock_.ValueAt(PlaybackTick());
}

int32_t LShowPlayback::PlayState() const
{
    if (!IsShowOpen())
        return kPlayStateNoShow;
    if (!paused_)
        return kPlayStatePlaying;
    // A paused clock at or before the first time reads as stopped; Stop parks it exactly there.
    return Position() <= stream_.FirstTime() ? kPlayStateStopped : kPlayStatePaused;
}

LStatusState LShowPlayback::StatusState(const XAString& title) const
{
    LStatusState state;
    state.title = title;
    state.muted = IsMuted();
    state.playState = PlayState();
    state.moreThanOneShow = EntryCount() > 1;
    // opened_ is set before the open is tried, so a memory show still waiting for bytes has
    // opened_ true and no open stream.
    state.opened = IsShowOpen() && opened_;
    state.progress = progress_;
    state.loaded = loadedFraction_;
    return state;
}

void LShowPlayback::SetHold(bool hold)
{
    hold_ = hold;
    // The hold is kept here for the clock logic and passed to the pump as well.
    pump_.SetHold(hold);
}

// ---- The list

bool LShowPlayback::AddShow(const XAString& path, const XAString& data, int32_t dataSize, int32_t* need,
                            bool complete)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::AddShow");
    // Without a window nothing is added and the result is false.
    if (!host_.HasWindow())
        return false;
    // With no data the path names a file and its resolved link gives the name; memory data keeps
    // the given path, and an empty one becomes kNoName.
    XAString name = data.IsEmpty() ? ResolveLink(path) : path;
    if (name.IsEmpty())
        name = kNoName;
    entries_.push_back({name, data, dataSize});
    // Only an entry added while nothing is current opens at once. Later ones just join the list,
    // and the title is updated.
    if (currentIndex_ < 0)
        return OpenEntry(0, false, true, need, complete);
    host_.UpdateTitle();
    return true;
}

bool LShowPlayback::OpenCurrent(int32_t* need, bool complete, bool& failed)
{
    // The feeder must not decode the old track from the stream while it opens another show.
    pump_.Stop();
    // Empty data marks a file show.
    if (currentData_.IsEmpty()) {
        const bool opened = stream_.Open(currentPath_.CStr());
        failed = !opened;
        return opened;
    }
    // OpenMemory can put into *need how many bytes it still wants.
    if (stream_.OpenMemory(currentData_, currentDataInfo_, need, complete))
        return true;
    // Only incomplete: the bytes are still coming, nothing is wrong yet.
    failed = complete && (need == nullptr || *need < 1);
    return false;
}

int32_t LShowPlayback::DropFailedEntry(bool backwards, bool& report)
{
    // The error and the path are read first, because CloseShow closes the stream and clears
    // currentPath_.
    const CError error = stream_.GetError();
    const int32_t failedIndex = currentIndex_;
    const XAString failedPath = currentPath_;
    CloseShow();
    if (failedIndex >= 0 && failedIndex < EntryCount())
        entries_.erase(entries_.begin() + failedIndex);
    // report is cleared after the first box, so a chain of failures shows one report.
    if (report) {
        host_.ReportOpenFailure(DisplayName(failedPath.View()) + kFailureSeparator + error.GetErrorMessage());
        report = false;
    }
    // Forwards, the entry that took the failed one's place.
    return backwards ? failedIndex - 1 : failedIndex;
}

bool LShowPlayback::OpenEntry(int32_t index, bool backwards, bool report, int32_t* need, bool complete)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::OpenEntry");
    // A chain of failures drops one entry per round, so it ends with an open show or no list.
    for (;;) {
        if (entries_.empty())
            return false;
        // Wrapping: -1 goes to the last entry and EntryCount() goes to 0, so stepping past either
        // end of the list cycles round.
        if (index < 0)
            index = EntryCount() - 1;
        else if (index >= EntryCount())
            index = 0;
        currentIndex_ = index;
        const LShowListEntry& entry = entries_[static_cast<size_t>(index)];
        currentPath_ = entry.path;
        currentData_ = entry.data;
        currentDataInfo_ = entry.dataSize;
        opened_ = true;
        bool failed = false;
        if (OpenCurrent(need, complete, failed))
            break;
        // Not opened and not failed means a memory show waiting for bytes; it stays current and
        // nothing is dropped.
        if (!failed)
            return false;
        index = DropFailedEntry(backwards, report);
        // Later rounds open other entries, so no byte count is asked for and their data counts as
        // complete.
        need = nullptr;
        complete = true;
    }
    StartShow(backwards, complete);
    return true;
}

void LShowPlayback::StartShow(bool backwards, bool complete)
{
    loadedFraction_ = stream_.LoadedFraction();
    host_.NotifyStatus(kStatusPlay);
    const int64_t first = stream_.FirstTime();
    // Example: first 0 and last 600000 give max(-400000, 0) = 0, so a show shorter than a second
    // starts at its first time.
    const int64_t start =
        backwards ? std::max(SaturatingSub(stream_.LastTime(), kBackwardsStartUs), first) : first;
    // The hold point is the new show's start even when its data is complete: a hold left over
    // from the show before ends at the first playback step, which must not take the picture
    // back to that show's hold point.
    holdTime_ = start;
    // A show with incomplete data starts held; HoldWhileLoading releases the hold once enough has
    // loaded.
    if (!complete)
        SetHold(true);
    // The ramp runs at real time only when neither paused nor held; otherwise its rate is 0 and
    // the clock stands still.
    playClock_.Set(start, paused_ || hold_ ? 0 : LTimeRamp::kRealTime, PlaybackTick());
    // With no sound bytes, or a pump that does not start, the pump is stopped and the show runs on
    // the play clock alone.
    if (stream_.TotalSoundBytes() <= 0 || !pump_.Start(stream_, start, paused_, complete))
        pump_.Stop();
    host_.OnShowOpened();
}

bool LShowPlayback::StepFile(bool next)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::StepFile");
    // Goes through OpenEntry, so it wraps round the list and drops and reports entries that fail.
    return OpenEntry(currentIndex_ + (next ? 1 : -1), false, true, nullptr, true);
}

bool LShowPlayback::ContinueFromMemory(const XAString& name, const XAString& data, int32_t size, bool final)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::ContinueFromMemory");
    opened_ = true;
    currentData_ = data;
    currentDataInfo_ = size;
    // The list entry takes the grown data too, so reopening the entry later uses it.
    if (currentIndex_ >= 0 && currentIndex_ < EntryCount())
        entries_[static_cast<size_t>(currentIndex_)] = {name.IsEmpty() ? XAString(kNoName) : name, data,
                                                        size};
    // On false, loadedFraction_ keeps its old value.
    if (!stream_.ContinueFromMemory(data, size, final))
        return false;
    loadedFraction_ = stream_.LoadedFraction();
    return true;
}

void LShowPlayback::CloseShow()
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::CloseShow");
    // The pump stops and the host is told before the stream closes; the host is told again after
    // all fields are reset.
    pump_.Stop();
    host_.OnShowClosing();
    stream_.Close();
    playClock_.Reset();
    // SetHold also clears the pump's hold.
    SetHold(false);
    opened_ = false;
    seekPausedAtEnd_ = false;
    currentIndex_ = -1;
    currentPath_ = XAString();
    currentData_ = XAString();
    currentDataInfo_ = -1;
    progress_ = 0.0f;
    loadedFraction_ = 0.0f;
    host_.OnShowClosed();
    host_.NotifyStatus(kStatusPlay);
}

bool LShowPlayback::CloseCurrentEntry()
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::CloseCurrentEntry");
    // The index is saved because CloseShow sets currentIndex_ to -1.
    const int32_t index = currentIndex_;
    CloseShow();
    if (index < 0 || index >= EntryCount())
        return false;
    entries_.erase(entries_.begin() + index);
    // The next entry has moved into the removed one's index; if the removed entry was last,
    // OpenEntry wraps to 0, and an empty list gives false.
    return OpenEntry(index, false, true, nullptr, true);
}

void LShowPlayback::CloseAll(bool dropPictures)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::CloseAll");
    if (dropPictures)
        host_.DropPostedFrames();
    CloseShow();
    entries_.clear();
    // Cleared so that the next show added plays instead of starting paused.
    paused_ = false;
    host_.UpdateTitle();
}

bool LShowPlayback::OpenPath(const XAString& path, bool replace)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::OpenPath");
    std::vector<XAString> list;
    // When the paths cannot be collected, nothing is opened.
    return CollectPaths(path, list) && OpenCollected(std::move(list), replace);
}

bool LShowPlayback::OpenCollected(std::vector<XAString> list, bool replace)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::OpenCollected");
    SortPathsNatural(list);
    for (const XAString& path : list) {
        if (HasExtension(path, "zyl")) {
            // The list is replaced only at the first show path, so a list holding only settings or
            // pictures keeps the current shows.
            if (replace) {
                CloseAll(true);
                replace = false;
            }
            AddShow(path, XAString(), -1, nullptr, true);
        } else if (HasExtension(path, "zyp")) {
            host_.LoadSettingsFile(path);
        } else if (HasExtension(path, "png") || HasExtension(path, "jpg") || HasExtension(path, "jpeg") ||
                   HasExtension(path, "bmp")) {
            // A picture that fails to load ends the loop with false; paths handled before it stay
            // handled, and the frame sequence is not cleared.
            if (!host_.LoadBackgroundImage(path))
                return false;
        }
    }
    host_.ClearFrameSequence();
    host_.Redraw();
    return true;
}

bool LShowPlayback::OpenDropped(const std::vector<XAString>& names, bool append)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::OpenDropped");
    std::vector<XAString> list;
    for (const XAString& name : names) {
        // One name that cannot be collected ends the call before anything opens.
        if (!CollectPaths(name, list))
            return false;
    }
    return OpenCollected(std::move(list), !append);
}

// ---- Play controls

void LShowPlayback::FollowAudioClock()
{
    // The audio clock is followed only while running freely; when paused or held, the play clock
    // is the one that counts.
    if (!paused_ && !hold_ && pump_.AudioClock().IsValid())
        playClock_ = pump_.AudioClock();
}

bool LShowPlayback::Pause()
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::Pause");
    if (!IsShowOpen())
        return false;
    if (paused_)
        return true;
    // Taking the audio clock first makes the pause land where the sound really is.
    if (!hold_ && pump_.AudioClock().IsValid())
        playClock_ = pump_.AudioClock();
    const uint32_t now = PlaybackTick();
    playClock_.Advance(now);
    // Advance to now, then freeze the clock at that value with rate 0; the pump pauses at the same
    // value.
    playClock_.Set(playClock_.value, 0, now);
    paused_ = true;
    pump_.Pause(playClock_.value);
    return true;
}

bool LShowPlayback::Play()
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::Play");
    if (!IsShowOpen())
        return false;
    if (!paused_)
        return true;
    paused_ = false;
    const uint32_t now = PlaybackTick();
    // While held, the clock stays frozen at its hold point; the release in HoldWhileLoading starts
    // it running when not paused.
    if (!hold_)
        playClock_.Set(playClock_.ValueAt(now), LTimeRamp::kRealTime, now);
    pump_.Resume(playClock_.ValueAt(now));
    return true;
}

bool LShowPlayback::Stop()
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::Stop");
    if (!IsShowOpen())
        return false;
    const int64_t first = stream_.FirstTime();
    playClock_.Set(first, 0, PlaybackTick());
    // A stop during a download's hold stays at the beginning: the hold keeps the picture at its
    // hold point until it ends.
    holdTime_ = first;
    paused_ = true;
    pump_.Pause(first);
    return true;
}

bool LShowPlayback::TogglePlayPause()
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::TogglePlayPause");
    return paused_ ? Play() : Pause();
}

bool LShowPlayback::Seek(int64_t time, bool absolute, bool clamp, bool keepPaused)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::Seek");
    // Also refuses a memory show whose bytes have not yet opened a stream.
    if (!IsShowOpen() || !opened_)
        return false;
    // A paused seek with keepPaused skips clamping, and CheckShowBounds leaves it alone until play
    // resumes.
    seekPausedAtEnd_ = paused_ && keepPaused;
    FollowAudioClock();
    const uint32_t now = PlaybackTick();
    // Example: the clock at 5000000 and time -500000 give a target of 4500000.
    int64_t target = absolute ? time : SaturatingAdd(playClock_.ValueAt(now), time);
    if (clamp && !seekPausedAtEnd_) {
        if (stream_.IsIncomplete())
            target = std::min(target, SaturatingSub(stream_.AvailableTimeUs(), 1));
        // The max guards a last time below the first. Example: first 0, last 10 s and a target of
        // 12 s give 10 s.
        target = std::clamp(target, stream_.FirstTime(), std::max(stream_.FirstTime(), stream_.LastTime()));
    }
    // During a hold the seek moves the hold point, so the release resumes there.
    if (hold_)
        holdTime_ = target;
    // A target past the margins opens another entry, and the seek ends there.
    if (CheckShowBounds(target))
        return true;
    playClock_.Set(target, paused_ || hold_ ? 0 : LTimeRamp::kRealTime, now);
    pump_.Seek(target, false, false);
    host_.Redraw();
    host_.DeliverStatus();
    return true;
}

bool LShowPlayback::Navigate(uint32_t flags)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::Navigate");
    const int64_t first = stream_.FirstTime();
    const int64_t last = stream_.LastTime();
    if (flags & kNavigateBeginning)
        return Seek(0, true, true, false);
    if (flags & kNavigateEnd) {
        // Example: first 0 and last 12 s give max(7 s, 9 s) = 9 s; a last of 60 s gives max(55 s,
        // 45 s) = 55 s.
        const int64_t threeQuarters = SaturatingAdd(first, MulDivFloor(SaturatingSub(last, first), 3, 4));
        return Seek(std::max(SaturatingSub(last, kEndLeadUs), threeQuarters), true, true, false);
    }
    // A step flag alone steps forward; only a request that names nothing is refused.
    if (!(flags & (kNavigateForward | kNavigateBackward | kNavigateFast | kNavigateFrame)))
        return false;
    const int64_t step = (flags & kNavigateFast)    ? kFastStepUs
                         : (flags & kNavigateFrame) ? kFrameStepUs
                                                    : kStepUs;
    // The step is relative and unclamped, so stepping past either end lets CheckShowBounds change
    // the entry.
    return Seek((flags & kNavigateBackward) ? -step : step, false, false, false);
}

bool LShowPlayback::SeekToTime(int64_t time, bool keepPaused)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::SeekToTime");
    return Seek(time, true, true, keepPaused);
}

bool LShowPlayback::SeekFraction(float fraction)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::SeekFraction");
    // A NaN or infinite fraction counts as 0. Example: 0.6 of a 0 to 10 s show seeks to 6 s.
    const double share = std::isfinite(fraction) ? std::clamp<double>(fraction, 0.0, 1.0) : 0.0;
    const int64_t first = stream_.FirstTime();
    const double span = static_cast<double>(SaturatingSub(stream_.LastTime(), first));
    return SeekToTime(SaturatingAdd(first, static_cast<int64_t>(span * share)), false);
}

bool LShowPlayback::SetMute(bool on)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::SetMute");
    // Nothing is notified when the pump reports no change.
    if (!pump_.SetMute(on))
        return false;
    host_.NotifyStatus(kStatusMute);
    return true;
}

// ---- Once per paint

void LShowPlayback::HoldWhileLoading(int64_t position)
{
    const uint32_t now = PlaybackTick();
    // A show that will get no more bytes (its last feed was final, though cut) is loaded up to
    // its last time: holding for more would stop the clock for ever.
    if (stream_.IsIncomplete() && stream_.AvailableTimeUs() < stream_.LastTime()) {
        const int64_t loadedUntil =
            SaturatingSub(std::max(stream_.AvailableTimeUs(), stream_.FirstTime()), 1);
        if (position > loadedUntil) {
            holdTime_ = loadedUntil;
            SetHold(true);
            playClock_.Set(loadedUntil, 0, now);
            pump_.Seek(loadedUntil, true, false);
        } else if (hold_) {
            // The hold is released only when kHoldReleaseUs more are loaded past the hold point.
            // Example: hold at 20 s and loaded to 25 s stays held; loaded past 30 s releases.
            if (SaturatingSub(loadedUntil, holdTime_) < kHoldReleaseUs) {
                playClock_.Set(holdTime_, 0, now);
            } else {
                SetHold(false);
                if (!paused_)
                    playClock_.Set(holdTime_, LTimeRamp::kRealTime, now);
                pump_.Seek(holdTime_, true, false);
            }
        }
    } else if (hold_) {
        SetHold(false);
        if (!paused_)
            playClock_.Set(holdTime_, LTimeRamp::kRealTime, now);
        // Paused, the ring starts again silent: a moving seek would sound the hold point.
        pump_.Seek(holdTime_, paused_, false);
    }
}

void LShowPlayback::UpdateProgress(int64_t position)
{
    const int64_t first = stream_.FirstTime();
    const int64_t last = stream_.LastTime();
    // The division runs only when first < position < last, so last - first is never zero there.
    if (position <= first)
        progress_ = 0.0f;
    else if (position >= last)
        progress_ = 1.0f;
    else
        progress_ =
            static_cast<float>(static_cast<double>(position - first) / static_cast<double>(last - first));
}

void LShowPlayback::StepPlayback()
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::StepPlayback");
    pump_.OnPlaybackStep();
    // When the first pass crosses an end, CheckShowBounds opens another entry and the second pass
    // advances that show's clock once without checking bounds again, so one paint changes entries
    // at most once.
    for (int32_t pass = 0; pass < 2 && IsShowOpen(); ++pass) {
        FollowAudioClock();
        playClock_.Advance(PlaybackTick());
        HoldWhileLoading(playClock_.value);
        const int64_t position = Position();
        if (pass == 0 && CheckShowBounds(position)) {
            // Progress restarts for the new entry; if no entry opened, the loop ends on
            // IsShowOpen.
            progress_ = 0.0f;
            continue;
        }
        UpdateProgress(position);
        break;
    }
    host_.NotifyStatus(kStatusPlay);
}

bool LShowPlayback::CheckShowBounds(int64_t position)
{
    ZYL_GUI_THREAD_ONLY("LShowPlayback::CheckShowBounds");
    if (!IsShowOpen())
        return false;
    if (seekPausedAtEnd_) {
        // A paused seek past the end stays put; on resuming the flag is cleared and the ends apply
        // again.
        if (paused_)
            return false;
        seekPausedAtEnd_ = false;
    }
    // The start margin is 100 ms with a sound buffer and 10 ms without.
    int64_t margin = pump_.HasBuffer() ? kBoundsMarginSoundUs : kBoundsMarginUs;
    if (position < SaturatingSub(stream_.FirstTime(), margin)) {
        // Going back past the start opens the previous entry backwards, 1 s before its end; the
        // first entry wraps to the last.
        OpenEntry(currentIndex_ - 1, true, true, nullptr, true);
        return true;
    }
    // With several entries the end margin is 1 s. A lone show's index + 1 wraps to 0, so it loops
    // by reopening itself.
    if (EntryCount() > 1)
        margin = kBoundsMarginListUs;
    if (position >= SaturatingAdd(stream_.LastTime(), margin)) {
        OpenEntry(currentIndex_ + 1, false, true, nullptr, true);
        return true;
    }
    return false;
}
