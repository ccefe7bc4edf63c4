// What the timer loop draws over the picture: the size line with the graphics and scanner
// offsets, the status and message texts, the frame rates and the driver's lines.
#include "preview/l_beamvista.h"

#include "foundation/files/fs_name.h"
#include "foundation/strings/number_text.h"
#include "preview/status_text.h"
#include "preview/status_text_fit.h"
#include "show/laser_preview_stream.h"

#include <algorithm>
#include <climits>

#include <cmath>
#include <string_view>

namespace {

// Parameter values within this distance of their neutral value count as unchanged, so their pair
// is left off the size line.
constexpr float kInfoTolerance = 1e-6f;
constexpr uint32_t kWhite = 0xffffff;
constexpr uint32_t kStatusColour = 255;
constexpr int32_t kRateWidth = 5;
// Pixels between a status text and the preview's left edge, and as many before its right edge.
constexpr int32_t kStatusMargin = 4;

// Returns true when either axis is farther than the tolerance from the reference.
bool DiffersFrom(float x, float y, float reference)
{
    return std::fabs(x - reference) > kInfoTolerance || std::fabs(y - reference) > kInfoTolerance;
}

void AppendLine(XAString& text, const XAString& line)
{
    // A carriage return is put only between lines, never before the first one.
    if (!text.IsEmpty())
        text += "\r";
    text += line;
}

XAString RateText(float rate)
{
    return XAString::Format("%r", XAString::Format("%f", static_cast<double>(rate), 3, 1), kRateWidth);
}

} // namespace

void LBeamvista::DrawInfoLines()
{
    if (!showInfo_ || sizeShownAt_ == 0)
        return;
    // The viewport size always starts the line. The size pair is added when it differs from 1, and
    // the position pairs when they differ from 0.
    AppendLine(overlayText2_, XAString::Format("%d x %d", viewportWidth_, viewportHeight_));
    const LBeamvistaPars& p = livePars_;
    if (DiffersFrom(p.o_graphics_size_x, p.o_graphics_size_y, 1))
        FormatInfoPair("Size", p.o_graphics_size_x, p.o_graphics_size_y);
    if (DiffersFrom(p.o_graphics_pos_x, p.o_graphics_pos_y, 0))
        FormatInfoPair("Pos", p.o_graphics_pos_x, p.o_graphics_pos_y);
    if (DiffersFrom(p.o_scanner_pos_x, p.o_scanner_pos_y, 0))
        FormatInfoPair("ScanPos", p.o_scanner_pos_x, p.o_scanner_pos_y);
}

void LBeamvista::FormatInfoPair(const char* label, float x, float y)
{
    char xText[kNumberTextSize];
    char yText[kNumberTextSize];
    FmtFloatFixed(xText, x, 1, 3, 0);
    FmtFloatFixed(yText, y, 1, 3, 0);
    // The pair is appended to the current line, after two spaces, rather than starting a new line.
    overlayText2_ += XAString::Format("  %s: %s, %s", label, xText, yText);
}

void LBeamvista::DrawTextOverlays()
{
    DrawGlowMarks();
    const LBeamvistaPars& p = livePars_;
    // The two parameters are multiplied by 1000 to give pixel offsets for all the texts; for
    // example, 0.01 moves them 10 pixels.
    const auto x0 = static_cast<int32_t>(1000 * p.p0x9009);
    const auto y0 = static_cast<int32_t>(1000 * p.p0x9010);
    int32_t top = 2 + y0;
    int32_t bottom = 4 + y0;
    // The status texts end where they began, a margin before the right edge.
    const int32_t statusWidth = viewportWidth_ - 2 * kStatusMargin - x0;
    // Lines are fitted by what they cover when drawn, not by the measure's wider count.
    const StatusTextWidth measure = [this](std::string_view line) {
        return DrawnTextWidth(XAString(line), true);
    };
    if (!overlayText_.IsEmpty()) {
        const XAString status = FitStatusText(overlayText_, statusWidth, measure);
        DrawTextAt(kStatusMargin + x0, top, status, kStatusColour, true);
        // Moving top down by the number of drawn lines times the line height puts the info lines
        // below the status. For example, 3 lines of height 14 move it 42 pixels.
        top += CountTextLines(status.CStr()) * LineHeight();
    }
    if (!messageText_.IsEmpty()) {
        const XAString message = FitStatusText(messageText_, statusWidth, measure);
        // The message grows upward from the bottom. bottom then advances by its line count, so the
        // laser rate is drawn at the new bottom value.
        DrawTextUp(kStatusMargin + x0, bottom, message, kWhite, true);
        bottom += CountTextLines(message.CStr()) * LineHeight();
    }
    if (!showInfo_)
        return;
    // Laser frames are counted only while the display is on, because the early return skips this
    // line otherwise.
    frameClock_.CountLaserFrame();
    if (showPcFps_)
        DrawTextRight(2 + x0, 4 + y0, RateText(frameClock_.pcFps), kWhite, true);
    if (showLaserFps_ && frameClock_.laserFps > 0)
        DrawTextUp(4 + x0, bottom, RateText(frameClock_.laserFps), kWhite, true);
    if (glInfoLineCount_ > 0)
        AppendLine(overlayText2_, glInfoLine1_);
    if (glInfoLineCount_ > 1)
        AppendLine(overlayText2_, glInfoLine2_);
    if (!overlayText2_.IsEmpty())
        DrawTextAt(4 + x0, top, overlayText2_, kWhite, true);
}

void LBeamvista::ComposeStatusText(LLaserPreviewStream& stream, int64_t time)
{
    StatusFacts facts;
    // The timecode line needs both the info display and its own flag; the sound and load lines
    // follow only their own flags.
    facts.timecodeLine = showInfo_ && showTimecode_;
    facts.soundLine = showSoundInfo_;
    facts.loadLine = showLoadInfo_;
    facts.time = time;
    facts.name = XAFsName(playback_.CurrentPath()).FileNamePart();
    facts.entry = playback_.CurrentIndex();
    facts.entries = playback_.EntryCount();
    facts.paused = playback_.IsPaused();
    facts.muted = playback_.IsMuted();
    const LAudioPump& sound = playback_.Sound();
    facts.hasSound = stream.TotalSoundBytes() > 0;
    facts.rate = sound.TrackRate();
    facts.channels = sound.TrackChannels();
    facts.bitrate = sound.TrackBitrate();
    facts.showBytes = stream.Length();
    facts.soundOutput = sound.HasBuffer();
    if (facts.soundOutput)
        facts.queuedSoundBytes = static_cast<int32_t>(std::clamp<int64_t>(sound.QueuedBytes(), 0, INT32_MAX));
    AppendStatusText(overlayText_, facts);
}

XAString LBeamvista::ExportBaseName()
{
    int64_t time = 0;
    // With no show stream at the current time, the name is empty. Otherwise it is built from the
    // current file's title and the time found.
    if (ShowStreamAt(time) == nullptr)
        return XAString();
    return ExportNameOf(XAFsName(playback_.CurrentPath()).FileTitle(), time);
}
