/*
 * Builds the preview's status text from a set of facts, one line per part, and turns a time into a
 * timecode for export names. Both paths share the same frame conversion.
 */
#include "preview/status_text.h"

#include "foundation/text/timecode.h"

#include <algorithm>
#include <limits>

namespace {

// 40,000 µs per frame is 25 frames a second; for example, a time of 1,000,000 µs gives 25 frames.
constexpr int64_t kTimecodeFrameUs = 40000;
constexpr int32_t kTimecodeColumns = 11;
constexpr int32_t kStereo = 2;
constexpr int32_t kKilo = 1000;

// The "\r" goes in only after existing text, so the first line never starts with a break.
void AppendLine(XAString& text, const XAString& line)
{
    if (!text.IsEmpty())
        text += "\r";
    text += line;
}

} // namespace

int32_t TimecodeFrames(int64_t time)
{
    // Integer division truncates toward zero; the clamp keeps huge times from overflowing the
    // 32-bit cast.
    const int64_t frames = time / kTimecodeFrameUs;
    return static_cast<int32_t>(std::clamp<int64_t>(frames, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

void AppendStatusText(XAString& text, const StatusFacts& f)
{
    if (f.timecodeLine)
        AppendLine(text, XAString::Format("%l %s", XAString(TimecodeText(TimecodeFrames(f.time))),
                                          kTimecodeColumns, f.name));
    // The count is shown only on the timecode line and only when there is more than one entry;
    // entry is zero-based.
    if (f.timecodeLine && f.entries > 1)
        text += XAString::Format(" (%d of %d)", f.entry + 1, f.entries);
    // Paused wins over muted, so at most one of the two is shown.
    if (f.paused)
        text += " PAUSED";
    else if (f.muted)
        text += " MUTED";
    if (f.hasSound && f.soundLine)
        AppendLine(text, XAString::Format("%d %s %d Kbit", f.rate, f.channels < kStereo ? "Mono" : "Stereo",
                                          f.bitrate / kKilo));
    if (f.loadLine) {
        text += XAString::Format("  %k", f.showBytes);
        if (f.soundOutput)
            text += XAString::Format(" %k", f.queuedSoundBytes);
    }
}

XAString ExportNameOf(const XAString& fileTitle, int64_t time)
{
    const XAString code = XAString(TimecodeText(TimecodeFrames(time))).Trim(true, true);
    return fileTitle + "-" + code.Replace(":", ".").Replace(",", ".");
}
